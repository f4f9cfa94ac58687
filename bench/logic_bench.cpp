// The game's own work without a terminal: the hand-over through the files,
// each program's start up to its first screen against a bare read of the
// same files, a whole race of computer horses and a whole stable week.
#include <benchmark/benchmark.h>

#include "bench/support.h"
#include "common/datafiles.h"
#include "common/program.h"
#include "common/random.h"
#include "common/ring.h"
#include "management/management.h"
#include "raceday/context.h"
#include "raceday/raceday.h"
#include "raceentry/raceentry.h"

namespace korven::bench {
namespace {

namespace fs = std::filesystem;

std::string snapshot(const fs::path& folder) {
  std::string all;
  for (const char* name : {playerFileName, horseFileName, jockeyFileName, raceFileName, fieldCountFileName})
    all += readWholeFile(folder / name) + '|';
  return all;
}

// --- the hand-over: each program's save followed by the next one's load

// The save each program makes before it hands over, with the record of the
// program that comes next (and for the race entry the race field) in the
// same commit.
bool programSave(const GameState& game, Program writer, const RaceField& field, const FieldCount& count,
                 const fs::path& folder) {
  switch (writer) {
    case Program::Management: return saveForHandOver(game, writer, NextProgram::RaceEntry, folder);
    case Program::RaceEntry: return saveForHandOver(game, field, count, folder);
    case Program::RaceDay: return saveForHandOver(game, writer, NextProgram::Management, folder);
  }
  return false;
}

void BM_HandOver(benchmark::State& st, Program writer, Program reader) {
  ScratchFolder folder("handover");
  writeSampleFiles(folder.path());
  const GameState game = sampleGame();
  RaceField field;
  FieldCount count;
  sampleField(game, false, field, count);
  for (auto _ : st) {
    const bool ok = programSave(game, writer, field, count, folder.path());
    GameState back = loadGameState(reader, folder.path());
    if (reader == Program::RaceDay) readRaceFiles(field, count, folder.path());
    benchmark::DoNotOptimize(back);
    if (!ok) st.SkipWithError("save failed");
  }
}

void BM_Save(benchmark::State& st, Program writer) {
  ScratchFolder folder("save");
  writeSampleFiles(folder.path());
  const GameState game = sampleGame();
  RaceField field;
  FieldCount count;
  sampleField(game, false, field, count);
  for (auto _ : st) {
    const bool ok = programSave(game, writer, field, count, folder.path());
    if (!ok) st.SkipWithError("save failed");
  }
}

// What a program that does nothing but read its files costs: the yardstick
// of the load and start-up figures.
void BM_BareRead(benchmark::State& st, Program reader) {
  ScratchFolder folder("bare");
  writeSampleFiles(folder.path());
  RaceField field;
  FieldCount count;
  for (auto _ : st) {
    GameState back = loadGameState(reader, folder.path());
    if (reader == Program::RaceDay) readRaceFiles(field, count, folder.path());
    benchmark::DoNotOptimize(back);
    benchmark::DoNotOptimize(field);
  }
}

// The files' bytes and their decoding alone, without the check for an
// interrupted save that every load makes first.
void BM_RawRead(benchmark::State& st, Program reader) {
  ScratchFolder folder("raw");
  writeSampleFiles(folder.path());
  RaceField field;
  FieldCount count;
  for (auto _ : st) {
    GameFiles files{readWholeFile(folder.path() / playerFileName), readWholeFile(folder.path() / horseFileName),
                    readWholeFile(folder.path() / jockeyFileName)};
    GameState back = decodeGameFiles(files, reader);
    if (reader == Program::RaceDay) readRaceFiles(field, count, folder.path());
    benchmark::DoNotOptimize(back);
    benchmark::DoNotOptimize(field);
  }
}

// --- start of each program to its first screen

void BM_StartUp(benchmark::State& st, ProgramLogic logic) {
  ScratchFolder folder("start");
  writeSampleFiles(folder.path());
  const std::string before = snapshot(folder.path());
  for (auto _ : st) {
    MemoryConsole console;
    console.setKeySource([]() -> std::string { throw StopAtKey{}; });
    GameRandom random(7);
    ProgramEnv env{console, random, folder.path()};
    try {
      logic(env);
      st.SkipWithError("the program ended without a key wait");
      break;
    } catch (const StopAtKey&) {
    }
    benchmark::DoNotOptimize(console.screen());
  }
  if (snapshot(folder.path()) != before) st.SkipWithError("the program changed its files before its first screen");
}

// --- a whole race of computer horses, start grid to the last arrival

void BM_HeadlessRace(benchmark::State& st) {
  MemoryConsole console;
  console.setKeySource([] { return keys::plain(keys::enter); });
  GameRandom random(11);
  ProgramEnv env{console, random, "."};
  RaceDayContext prepared(env);
  prepared.state = sampleGame();
  RaceField field;
  sampleField(prepared.state, true, field, prepared.fieldCount);
  prepared.race.starterCount = prepared.fieldCount.starterCount();
  for (int k = 1; k <= prepared.race.starterCount; ++k) prepared.race.starter(k).entry = field[static_cast<size_t>(k)];
  computeOdds(prepared);
  long long keysPerRace = 0;
  long long steps = 0;
  long long races = 0;
  for (auto _ : st) {
    RaceDayContext ctx(env);
    ctx.state = prepared.state;
    ctx.fieldCount = prepared.fieldCount;
    ctx.racePurse = prepared.racePurse;
    ctx.race = prepared.race;
    ctx.afterRaceStep = [&steps](int) { ++steps; };
    const long keysBefore = console.keysRead();
    setUpRace(ctx);
    keysPerRace += console.keysRead() - keysBefore;
    ++races;
    if (ctx.race.arrivedCount + ctx.race.droppedCount != ctx.race.starterCount) st.SkipWithError("race not finished");
  }
  st.SetItemsProcessed(races);
  st.counters["races/s"] = benchmark::Counter(static_cast<double>(races), benchmark::Counter::kIsRate);
  st.counters["steps/race"] = races ? static_cast<double>(steps) / static_cast<double>(races) : 0;
  st.counters["keys/race"] = races ? static_cast<double>(keysPerRace) / static_cast<double>(races) : 0;
}

// --- a whole stable week with scripted keys: no action on any day, every
// question answered with "X" and Enter (a name where one is asked, the
// first choice of every menu).

void BM_HeadlessWeek(benchmark::State& st) {
  ScratchFolder folder("week");
  const GameState game = sampleGame();
  long long keys = 0;
  long long weeks = 0;
  for (auto _ : st) {
    st.PauseTiming();
    saveGameState(game, Program::RaceDay, folder.path());
    st.ResumeTiming();
    MemoryConsole console;
    console.setKeyLimit(5000);
    long n = 0;
    console.setKeySource([&n] { return n++ % 2 ? keys::plain(keys::enter) : std::string("X"); });
    GameRandom random(static_cast<std::uint64_t>(13 + weeks));
    ProgramEnv env{console, random, folder.path()};
    NextProgram next = NextProgram::End;
    try {
      next = runManagement(env);
    } catch (const KeyScriptExhausted& e) {
      st.SkipWithError(e.what());
      break;
    }
    if (next != NextProgram::RaceEntry) {
      st.SkipWithError("the week did not hand over to the race entry");
      break;
    }
    keys += console.keysRead();
    ++weeks;
  }
  st.counters["keys/week"] = weeks ? static_cast<double>(keys) / static_cast<double>(weeks) : 0;
}

BENCHMARK_CAPTURE(BM_BareRead, KORVEN1, Program::Management);
BENCHMARK_CAPTURE(BM_BareRead, KORVEN2, Program::RaceEntry);
BENCHMARK_CAPTURE(BM_BareRead, KORVEN3, Program::RaceDay);
BENCHMARK_CAPTURE(BM_RawRead, KORVEN1, Program::Management);
BENCHMARK_CAPTURE(BM_RawRead, KORVEN2, Program::RaceEntry);
BENCHMARK_CAPTURE(BM_RawRead, KORVEN3, Program::RaceDay);
BENCHMARK_CAPTURE(BM_Save, KORVEN1, Program::Management);
BENCHMARK_CAPTURE(BM_Save, KORVEN2, Program::RaceEntry);
BENCHMARK_CAPTURE(BM_Save, KORVEN3, Program::RaceDay);
BENCHMARK_CAPTURE(BM_HandOver, KORVEN1_to_KORVEN2, Program::Management, Program::RaceEntry);
BENCHMARK_CAPTURE(BM_HandOver, KORVEN2_to_KORVEN3, Program::RaceEntry, Program::RaceDay);
BENCHMARK_CAPTURE(BM_HandOver, KORVEN3_to_KORVEN1, Program::RaceDay, Program::Management);
BENCHMARK_CAPTURE(BM_StartUp, KORVEN1, runManagement);
BENCHMARK_CAPTURE(BM_StartUp, KORVEN2, runRaceEntry);
BENCHMARK_CAPTURE(BM_StartUp, KORVEN3, runRaceDay);
BENCHMARK(BM_HeadlessRace);
BENCHMARK(BM_HeadlessWeek);

}  // namespace
}  // namespace korven::bench
