// The journal of keys: what one key costs before the program may act on it
// (the key's line appended to TASTEN.DAT and flushed), against a bare
// program that appends the same bytes and flushes them; and a new start
// that plays 200 keys of the journal again up to the screen of the stop,
// against the same start with nothing to play.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "bench/support.h"
#include "common/datafiles.h"
#include "common/journal.h"
#include "common/ring.h"
#include "common/screen.h"
#include "management/management.h"
#include "raceday/raceday.h"

namespace korven::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The median and the 99th percentile of the single iterations, in
// microseconds, beside the mean the benchmark reports.
void reportSpread(benchmark::State& st, std::vector<double>& seconds) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  auto at = [&](double q) {
    return seconds[std::min(seconds.size() - 1, static_cast<size_t>(q * static_cast<double>(seconds.size())))] * 1e6;
  };
  st.counters["median_us"] = at(0.5);
  st.counters["p99_us"] = at(0.99);
  st.counters["most_us"] = seconds.back() * 1e6;
}

// One key taken by a program under the journal: the host's key, then its
// line in the journal, written and flushed before the key is handed on.
void BM_JournalledKey(benchmark::State& st, bool onDisk) {
  ScratchFolder folder("journal", onDisk);
  MemoryConsole console;
  console.setKeySource([] { return std::string("N"); });
  SaveStore store(folder.path());
  if (store.files().write(journalFileName, journalHeader("0123456789abcdef", Language::German)) != 0) {
    st.SkipWithError("no journal");
    return;
  }
  JournalConsole journal(console, store);
  journal.startJournal(Language::German);
  std::vector<double> seconds;
  for (auto _ : st) {
    const auto from = Clock::now();
    benchmark::DoNotOptimize(journal.readKey());
    const double took = secondsSince(from);
    st.SetIterationTime(took);
    seconds.push_back(took);
    if (!journal.journalling()) {
      st.SkipWithError("the journal could not be written");
      break;
    }
  }
  reportSpread(st, seconds);
}

// The same line appended to an open file and flushed, nothing else.
void BM_BareAppendSync(benchmark::State& st, bool onDisk) {
  ScratchFolder folder("append", onDisk);
  const fs::path path = folder.path() / "KEYS";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    st.SkipWithError("cannot open");
    return;
  }
  std::vector<double> seconds;
  for (auto _ : st) {
    const auto from = Clock::now();
    const bool ok = ::write(fd, "k78\n", 4) == 4 && ::fdatasync(fd) == 0;
    const double took = secondsSince(from);
    st.SetIterationTime(took);
    seconds.push_back(took);
    if (!ok) {
      st.SkipWithError("write failed");
      break;
    }
  }
  ::close(fd);
  reportSpread(st, seconds);
}

// --- a new start that plays the journal again

constexpr long keysToPlay = 200;

// The folder and the screen as a stop left them, once the journal held the
// keys asked for: the program is stopped at its next key wait, as a kill
// there leaves it.
struct Stopped {
  std::map<std::string, std::string> files;
  ScreenBuffer screen;
  bool reached = false;
};

size_t journalledKeys(const fs::path& folder) {
  const auto journal = parseJournal(readWholeFile(folder / journalFileName));
  return journal ? journal->entries.size() : 0;
}

Stopped stopWith(ProgramLogic logic, const fs::path& folder, long keys, const std::function<std::string(long)>& key) {
  Stopped stopped;
  MemoryConsole console;
  GameRandom random(5);
  SaveStore store(folder);
  long taken = 0;
  console.setKeySource([&]() -> std::string {
    if (journalledKeys(folder) == static_cast<size_t>(keys)) {
      stopped.screen = console.screen();
      stopped.reached = true;
      throw StopAtKey{};
    }
    // A save empties the journal; a run that never gets there is no case.
    if (taken > 100 * keysToPlay) throw StopAtKey{};
    return key(taken++);
  });
  try {
    runProgram(logic, console, random, store);
  } catch (const StopAtKey&) {
  }
  for (const auto& e : fs::directory_iterator(folder))
    stopped.files[e.path().filename().string()] = readWholeFile(e.path());
  return stopped;
}

// A stable week of two players, saved at its start, and a first turn that
// goes to the stables and moves along their menu: each key redraws the
// menu, and no save comes between the keys.
Stopped stopWeek(const fs::path& folder, long keys) {
  GameState s;
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}, {padName("BERND"), padName("DONNER")}}};
  startNewGame(s, names, 2);
  s.continueFlag = ContinueFlag::GoOn;
  {
    MemoryConsole console;
    GameRandom random(77);
    SaveStore store(folder);
    ProgramEnv env(console, random, store);
    if (!saveProgress(s, Program::Management, ContinueFlag::GoOn, NextProgram::Management, {"WOCHE 1 1 0 000000"},
                      store))
      return {};
  }
  return stopWith(runManagement, folder, keys, [](long k) {
    return k == 0 ? std::string("5") : keys::extended(k % 2 == 1 ? keys::right : keys::left);
  });
}

// A race day as the race entry hands it over (two players' horses among
// four computer horses), from the odds table through the bets into the
// race: each answer moves the horses on and draws the track, and keys a
// question does not take are passed over, as a player's wrong keys are.
Stopped stopRace(const fs::path& folder, long keys) {
  const GameState game = sampleGame();
  RaceField field;
  FieldCount count;
  sampleField(game, false, field, count);
  if (!saveForHandOver(game, field, count, folder)) return {};
  const std::vector<std::string> answers = {"v", "e", "p", "i", "a", "s", "x", keys::plain(keys::enter), " ", "n"};
  return stopWith(runRaceDay, folder, keys, [answers](long k) {
    return answers[static_cast<size_t>(k * 7 % static_cast<long>(answers.size()))];
  });
}

// From the start of the program to the screen of the stop: the files
// loaded, the save's seed taken up, the journal read and its keys played
// without drawing, then the screen shown once.
void BM_StartWithJournal(benchmark::State& st, ProgramLogic logic, Stopped (*stop)(const fs::path&, long), bool onDisk,
                         long keys) {
  ScratchFolder folder("replay", onDisk);
  const Stopped stopped = stop(folder.path(), keys);
  if (!stopped.reached) {
    st.SkipWithError("the run did not stop with its keys in the journal");
    return;
  }
  const auto journalBytes = stopped.files.find(journalFileName);
  bool checked = false;
  for (auto _ : st) {
    // The journal as the stop left it, in case a start put it aside.
    if (journalBytes != stopped.files.end()) {
      std::ofstream out(folder.path() / journalFileName, std::ios::binary | std::ios::trunc);
      out << journalBytes->second;
    }
    MemoryConsole console;
    bool waited = false;
    console.setKeySource([&]() -> std::string {
      waited = true;
      throw StopAtKey{};
    });
    GameRandom random(999);  // another seed: the save's own is taken up
    const auto from = Clock::now();
    {
      SaveStore store(folder.path());
      try {
        runProgram(logic, console, random, store);
      } catch (const StopAtKey&) {
      }
    }
    st.SetIterationTime(secondsSince(from));
    if (!waited) {
      st.SkipWithError("the program ended without a key wait");
      break;
    }
    if (!checked) {
      checked = true;
      if (console.screen().cells != stopped.screen.cells) {
        st.SkipWithError("the start did not come back at the screen of the stop");
        break;
      }
    }
  }
  st.counters["keys"] = static_cast<double>(keys);
}

BENCHMARK_CAPTURE(BM_JournalledKey, memory, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareAppendSync, memory, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_JournalledKey, disk, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareAppendSync, disk, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StartWithJournal, week_memory_0_keys, runManagement, stopWeek, false, 0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartWithJournal, week_memory_200_keys, runManagement, stopWeek, false, keysToPlay)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartWithJournal, week_disk_0_keys, runManagement, stopWeek, true, 0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartWithJournal, week_disk_200_keys, runManagement, stopWeek, true, keysToPlay)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartWithJournal, race_memory_0_keys, runRaceDay, stopRace, false, 0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartWithJournal, race_memory_200_keys, runRaceDay, stopRace, false, keysToPlay)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartWithJournal, race_disk_0_keys, runRaceDay, stopRace, true, 0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartWithJournal, race_disk_200_keys, runRaceDay, stopRace, true, keysToPlay)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korven::bench
