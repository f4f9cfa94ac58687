// The ring played by a monkey on the journal of keys, with programs stopped
// at random key waits (as a kill stops them): every stop is played again
// from the journal by a new start, which must come back to the screen of
// the stop, and the run that goes on from there must show the same screens
// and leave the same files as the same program run from the same save with
// the same keys, never stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/journal.h"
#include "common/ring.h"
#include "management/management.h"
#include "raceday/raceday.h"
#include "raceentry/raceentry.h"
#include "support/fixtures.h"
#include "support/soak.h"

namespace korven::testing {
namespace {

namespace fs = std::filesystem;

struct Stopped {};

// What a run showed at the key waits it journalled, and the keys it took.
struct Taken {
  std::vector<ScreenBuffer> screens;
  std::vector<std::string> keys;
};

bool sameScreens(const std::vector<ScreenBuffer>& a, const std::vector<ScreenBuffer>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].cells != b[i].cells) return false;
  return true;
}

// One program run on the journal; the keys from next() once the journal is
// written (the title and the resume question before it answered plainly,
// with JA), stopped at the journalled key wait stopAt (0: never).
NextProgram runOnce(ProgramLogic logic, const fs::path& folder, const std::function<std::string()>& next,
                    size_t stopAt, std::uint64_t seed, Taken& taken, bool& stopped) {
  MemoryConsole console;
  GameRandom random(seed);
  SaveStore store(folder);
  console.setKeySource([&]() -> std::string {
    const JournalConsole* journal = store.journal();
    if (journal == nullptr || !journal->journalling()) return keys::plain(keys::enter);
    taken.screens.push_back(console.screen());
    if (stopAt > 0 && taken.screens.size() == stopAt) throw Stopped{};
    if (taken.keys.size() > 6000) throw std::runtime_error("a program took 6000 keys:\n" + console.screenText());
    taken.keys.push_back(next());
    return taken.keys.back();
  });
  stopped = false;
  try {
    return runProgram(logic, console, random, store);
  } catch (const Stopped&) {
    stopped = true;
    return NextProgram::End;
  }
}

ProgramLogic logicOf(NextProgram program) {
  switch (program) {
    case NextProgram::RaceEntry: return runRaceEntry;
    case NextProgram::RaceDay: return runRaceDay;
    default: return runManagement;
  }
}

TEST(ReliabilityJournal, EveryStopIsPlayedAgainFromTheJournalAndGoesOnAsIfItHadNotBeen) {
  ScratchFolder folder;
  {
    GameState s;
    std::array<NewPlayer, maxPlayers> names{};
    for (int p = 0; p < maxPlayers; ++p)
      names[static_cast<size_t>(p)] = {padName("SPIELER " + std::to_string(p + 1)), padName("PFERD " + std::to_string(p + 1))};
    startNewGame(s, names, 2);
    MemoryConsole console;
    GameRandom random(5);
    SaveStore store(folder.path());
    ProgramEnv env(console, random, store);
    ASSERT_TRUE(saveProgress(s, Program::Management, ContinueFlag::GoOn, NextProgram::Management, WeekPoint{1, 1, 0, {}},
                             store));
  }
  Monkey monkey(4711);
  std::mt19937_64 stops(99);
  NextProgram next = NextProgram::Management;
  int stopsPlayed = 0;
  for (int run = 0; run < 18; ++run) {
    SCOPED_TRACE(::testing::Message() << "program run " << run << ", " << programFileName(next));
    const ProgramLogic logic = logicOf(next);
    ScratchFolder shadow;
    for (const auto& e : fs::directory_iterator(folder.path())) fs::copy_file(e.path(), shadow.path() / e.path().filename());
    // Most runs are stopped once, at any of their first key waits.
    const size_t stopAt = stops() % 4 == 0 ? 0 : 1 + stops() % 80;
    Taken first;
    bool stopped = false;
    NextProgram after = runOnce(logic, folder.path(), [&] { return monkey.next(); }, stopAt, 1000 + run, first, stopped);
    if (!stopped) {
      next = after == NextProgram::End ? NextProgram::Management : after;
      continue;
    }
    ++stopsPlayed;
    Taken again;
    after = runOnce(logic, folder.path(), [&] { return monkey.next(); }, 0, 2000 + run, again, stopped);
    ASSERT_FALSE(again.screens.empty());
    ASSERT_EQ(again.screens.front().cells, first.screens.back().cells) << "not back at the screen of the stop";

    // The same program from the same save with all the keys, never stopped.
    std::vector<std::string> keys = first.keys;
    keys.insert(keys.end(), again.keys.begin(), again.keys.end());
    size_t given = 0;
    Taken whole;
    const NextProgram wholeAfter = runOnce(
        logic, shadow.path(), [&] { return given < keys.size() ? keys[given++] : keys::plain(keys::enter); }, 0,
        3000 + run, whole, stopped);
    EXPECT_EQ(given, keys.size());
    EXPECT_EQ(wholeAfter, after);
    std::vector<ScreenBuffer> played(first.screens.begin(), first.screens.end() - 1);
    played.insert(played.end(), again.screens.begin(), again.screens.end());
    EXPECT_TRUE(sameScreens(whole.screens, played)) << "the screens differ from the run that was not stopped";
    EXPECT_EQ(filesIn(shadow.path()), filesIn(folder.path()));
    next = after == NextProgram::End ? NextProgram::Management : after;
  }
  EXPECT_GE(stopsPlayed, 6);
}

}  // namespace
}  // namespace korven::testing
