// What the real terminal back end writes: for each step of a race (one
// letter moved, one figure changed) and for a change of the whole screen,
// against the bytes of the cells that changed. The screens come from a
// real race and the real odds table; the back end writes into a pseudo
// terminal whose other side counts the bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

#include "bench/support.h"
#include "hosts/terminal/terminal_console.h"
#include "raceday/context.h"
#include "raceday/raceday.h"

namespace korven::bench {
namespace {

// The screens of a race of computer horses after each of its steps.
std::vector<ScreenBuffer> raceScreens() {
  std::vector<ScreenBuffer> screens;
  MemoryConsole console;
  console.setKeySource([] { return keys::plain(keys::enter); });
  GameRandom random(11);
  ProgramEnv env{console, random, "."};
  RaceDayContext ctx(env);
  ctx.state = sampleGame();
  RaceField field;
  sampleField(ctx.state, true, field, ctx.fieldCount);
  ctx.race.starterCount = ctx.fieldCount.starterCount();
  for (int k = 1; k <= ctx.race.starterCount; ++k) ctx.race.starter(k).entry = field[static_cast<size_t>(k)];
  computeOdds(ctx);
  ctx.afterRaceStep = [&](int) { screens.push_back(console.screen()); };
  setUpRace(ctx);
  return screens;
}

// The screens of the same race as the game sends them to the terminal: at
// each key wait, with the number of steps run since the one before.
struct ShownScreen {
  ScreenBuffer screen;
  long long steps = 0;
};
std::vector<ShownScreen> raceScreensAtKeyWaits() {
  std::vector<ShownScreen> shown;
  MemoryConsole console;
  long long steps = 0;
  console.setKeySource([&] {
    shown.push_back({console.screen(), steps});
    steps = 0;
    return keys::plain(keys::enter);
  });
  GameRandom random(11);
  ProgramEnv env{console, random, "."};
  RaceDayContext ctx(env);
  ctx.state = sampleGame();
  RaceField field;
  sampleField(ctx.state, true, field, ctx.fieldCount);
  ctx.race.starterCount = ctx.fieldCount.starterCount();
  for (int k = 1; k <= ctx.race.starterCount; ++k) ctx.race.starter(k).entry = field[static_cast<size_t>(k)];
  computeOdds(ctx);
  ctx.afterRaceStep = [&](int) { ++steps; };
  setUpRace(ctx);
  shown.push_back({console.screen(), steps});
  return shown;
}

// The race day's first screen, the odds table.
ScreenBuffer oddsScreen() {
  ScratchFolder folder("odds");
  writeSampleFiles(folder.path());
  MemoryConsole console;
  console.setKeySource([]() -> std::string { throw StopAtKey{}; });
  GameRandom random(7);
  ProgramEnv env{console, random, folder.path()};
  try {
    runRaceDay(env);
  } catch (const StopAtKey&) {
  }
  return console.screen();
}

struct Change {
  int cells = 0;
  int cellBytes = 0;
};

// Draws onto the console the cells in which `to` differs from `from`.
Change paintDifference(Console& console, const ScreenBuffer& from, const ScreenBuffer& to) {
  Change change;
  for (int r = 1; r <= screenRows; ++r)
    for (int c = 1; c <= screenColumns; ++c) {
      const Cell& cell = to.at(r, c);
      if (cell == from.at(r, c)) continue;
      console.setColor(cell.fg, cell.bg);
      console.locate(r, c);
      console.print(std::string(1, static_cast<char>(cell.ch)));
      change.cells += 1;
      change.cellBytes += cellBytes(cell);
    }
  return change;
}

// The real back end on a pseudo terminal of 80 x 25 in a UTF-8 xterm, in
// place of this process's terminal for as long as it lives.
class CountedTerminal {
 public:
  CountedTerminal() : pty_(screenRows, screenColumns) {
    std::cout.flush();
    std::fflush(stdout);
    for (const char* name : {"TERM", "LC_ALL"}) {
      const char* v = std::getenv(name);
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    savedIn_ = ::dup(STDIN_FILENO);
    savedOut_ = ::dup(STDOUT_FILENO);
    ::dup2(pty_.slave(), STDIN_FILENO);
    ::dup2(pty_.slave(), STDOUT_FILENO);
    console_.emplace();
  }
  ~CountedTerminal() {
    console_.reset();
    std::fflush(stdout);
    ::dup2(savedIn_, STDIN_FILENO);
    ::dup2(savedOut_, STDOUT_FILENO);
    ::close(savedIn_);
    ::close(savedOut_);
    const char* names[] = {"TERM", "LC_ALL"};
    for (size_t i = 0; i < 2; ++i) {
      if (saved_[i]) ::setenv(names[i], saved_[i]->c_str(), 1);
      else ::unsetenv(names[i]);
    }
  }
  TerminalConsole& console() { return *console_; }
  std::string takeBytes() { return pty_.takeBytes(); }
  // Shows the screen and returns the bytes that took.
  long long show() {
    const long long before = pty_.settle();
    console_->refresh();
    std::fflush(stdout);
    return pty_.settle() - before;
  }

 private:
  PtyCounter pty_;
  std::vector<std::optional<std::string>> saved_;
  int savedIn_ = -1;
  int savedOut_ = -1;
  std::optional<TerminalConsole> console_;
};

void BM_TerminalRaceStep(benchmark::State& st) {
  const std::vector<ScreenBuffer> screens = raceScreens();
  long long steps = 0, cells = 0, cellBytesSum = 0, written = 0;
  for (auto _ : st) {
    CountedTerminal terminal;
    ScreenBuffer blank;
    blank.clear();
    paintDifference(terminal.console(), blank, screens.front());
    terminal.show();
    terminal.takeBytes();
    std::string sample;
    for (size_t i = 1; i < screens.size(); ++i) {
      const Change change = paintDifference(terminal.console(), screens[i - 1], screens[i]);
      const long long bytes = terminal.show();
      const std::string out = terminal.takeBytes();
      if (sample.empty() && change.cells == 3) sample = out;
      // A step moves one letter and changes one figure; the steps at the
      // turn of the tables and the arrivals are counted as screen changes.
      if (change.cells == 0 || change.cells > 6) continue;
      steps += 1;
      cells += change.cells;
      cellBytesSum += change.cellBytes;
      written += bytes;
    }
    if (std::getenv("KORVEN_BENCH_SHOW_STEP") != nullptr) {
      std::string shown;
      for (unsigned char ch : sample) shown += ch < 32 || ch == 127 ? "\\x" + std::to_string(ch) : std::string(1, static_cast<char>(ch));
      std::cerr << "one step: " << shown << "\n";
    }
  }
  st.counters["steps"] = static_cast<double>(steps);
  st.counters["cells/step"] = static_cast<double>(cells) / static_cast<double>(steps);
  st.counters["cellbytes/step"] = static_cast<double>(cellBytesSum) / static_cast<double>(steps);
  st.counters["written/step"] = static_cast<double>(written) / static_cast<double>(steps);
  st.counters["ratio"] = static_cast<double>(written) / static_cast<double>(cellBytesSum);
}

// The whole race as the game shows it: the screen goes to the terminal when
// the game waits for a key, once a turn, so a turn's steps (and its change
// of tables and messages) reach the terminal as one update.
void BM_TerminalRaceTurns(benchmark::State& st) {
  const std::vector<ShownScreen> shown = raceScreensAtKeyWaits();
  long long steps = 0, updates = 0, cells = 0, cellBytesSum = 0, written = 0;
  for (auto _ : st) {
    CountedTerminal terminal;
    ScreenBuffer blank;
    blank.clear();
    paintDifference(terminal.console(), blank, shown.front().screen);
    terminal.show();
    for (size_t i = 1; i < shown.size(); ++i) {
      const Change change = paintDifference(terminal.console(), shown[i - 1].screen, shown[i].screen);
      written += terminal.show();
      updates += 1;
      steps += shown[i].steps;
      cells += change.cells;
      cellBytesSum += change.cellBytes;
    }
  }
  st.counters["steps"] = static_cast<double>(steps);
  st.counters["updates"] = static_cast<double>(updates);
  st.counters["cells/update"] = static_cast<double>(cells) / static_cast<double>(updates);
  st.counters["written/step"] = static_cast<double>(written) / static_cast<double>(steps);
  st.counters["ratio"] = static_cast<double>(written) / static_cast<double>(cellBytesSum);
}

void BM_TerminalFullScreen(benchmark::State& st) {
  const std::vector<ScreenBuffer> screens = raceScreens();
  const ScreenBuffer odds = oddsScreen();
  Change change;
  long long written = 0;
  for (auto _ : st) {
    CountedTerminal terminal;
    ScreenBuffer blank;
    blank.clear();
    paintDifference(terminal.console(), blank, odds);
    terminal.show();
    // From the odds table to the race screen, as the race day goes on.
    change = paintDifference(terminal.console(), odds, screens.front());
    written = terminal.show();
  }
  st.counters["cells"] = change.cells;
  st.counters["cellbytes"] = change.cellBytes;
  st.counters["written"] = static_cast<double>(written);
  st.counters["ratio"] = static_cast<double>(written) / static_cast<double>(change.cellBytes);
}

BENCHMARK(BM_TerminalRaceStep)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalRaceTurns)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalFullScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korven::bench
