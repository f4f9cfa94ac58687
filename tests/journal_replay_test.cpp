// A stop at any key comes back at that very key: the programs run on the
// journal of keys, a run is stopped at a key wait (as a kill would stop
// it), and a new start on the same folder, with a random source of another
// seed, plays the journal again and waits at the screen of the stop. Played
// on with the same keys it ends with the same files as a run that never
// stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/journal.h"
#include "common/racefiles.h"
#include "common/ring.h"
#include "management/management.h"
#include "raceday/raceday.h"
#include "raceentry/raceentry.h"
#include "support/fixtures.h"
#include "support/raceday_field.h"
#include "support/soak.h"

namespace korven::testing {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

struct Stopped {};

// The rows of a screen, for a message.
std::string rowsOf(const ScreenBuffer& s) {
  std::string out;
  for (int r = 1; r <= screenRows; ++r) {
    std::string row;
    for (int c = 1; c <= screenColumns; ++c) row += static_cast<char>(s.at(r, c).ch);
    out += cp437ToUtf8(row) + "\n";
  }
  return out;
}

// The same text and colours in every cell.
::testing::AssertionResult sameScreen(const ScreenBuffer& a, const ScreenBuffer& b) {
  if (a.cells == b.cells) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "one screen:\n" << rowsOf(a) << "the other:\n" << rowsOf(b);
}

void copyFolder(const fs::path& from, const fs::path& to) {
  for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename());
}

// One run of a program on the journal: the keys from the given one on, the
// screens at its key waits, stopped (by an exception out of the keyboard,
// as a kill leaves a program) at the key wait given.
struct ProgramRun {
  ProgramLogic logic;
  std::vector<std::string> keys;  // the whole script, the same for every run
  size_t firstKey = 0;
  long stopAtWait = 0;  // 0: never
  std::uint64_t seed = 1;
  Language language = Language::German;

  std::vector<ScreenBuffer> screens;
  size_t nextKey = 0;
  bool stopped = false;
  NextProgram next = NextProgram::End;

  void operator()(const fs::path& folder) {
    MemoryConsole console;
    console.setLanguage(language);
    GameRandom random(seed);
    SaveStore store(folder);
    nextKey = firstKey;
    console.setKeySource([&]() -> std::string {
      screens.push_back(console.screen());
      if (stopAtWait > 0 && static_cast<long>(screens.size()) == stopAtWait) throw Stopped{};
      if (nextKey >= keys.size()) throw KeyScriptExhausted("out of keys at\n" + console.screenText());
      return keys[nextKey++];
    });
    try {
      next = runProgram(logic, console, random, store);
    } catch (const Stopped&) {
      stopped = true;
    }
  }
};

std::vector<std::string> monkeyKeys(std::uint64_t seed, size_t count) {
  Monkey monkey(seed);
  std::vector<std::string> keys;
  while (keys.size() < count) {
    std::string k = monkey.next();
    // "J" at the end question ends the game: these runs go on.
    if (k == "J" || k == "j") k = "N";
    keys.push_back(k);
  }
  return keys;
}

// A two-player game saved at the start of its week, straight into it.
void weekSaved(const fs::path& folder) {
  GameState s;
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}, {padName("BERND"), padName("DONNER")}}};
  startNewGame(s, names, 2);
  s.continueFlag = ContinueFlag::GoOn;
  // A first save of this version of the game, with a seed of its own.
  MemoryConsole console;
  GameRandom random(77);
  SaveStore store(folder);
  ProgramEnv env(console, random, store);
  ASSERT_TRUE(saveProgress(s, Program::Management, ContinueFlag::GoOn, NextProgram::Management, {"WOCHE 1 1 0 000000"},
                           store));
}

// The stop at wait `stop` of a run from the folder, then a new start there:
// the screen it waits at, and the files once it is played to the end.
void expectTakenUpAtTheStop(ProgramLogic logic, const fs::path& prepared, const std::vector<std::string>& keys,
                            long stop, const ProgramRun& whole, const Files& wholeFiles, const ScreenBuffer* startUp = nullptr) {
  SCOPED_TRACE(::testing::Message() << "stopped at key wait " << stop);
  ScratchFolder folder;
  copyFolder(prepared, folder.path());
  ProgramRun first{logic, keys};
  first.stopAtWait = stop;
  first(folder.path());
  ASSERT_TRUE(first.stopped);
  ASSERT_TRUE(sameScreen(first.screens.back(), whole.screens.at(static_cast<size_t>(stop - 1))));

  ProgramRun again{logic, keys};
  again.firstKey = first.nextKey;
  again.seed = 999;  // another seed: the save's own is taken up
  again(folder.path());
  ASSERT_FALSE(again.screens.empty());
  EXPECT_TRUE(sameScreen(again.screens.front(), startUp != nullptr ? *startUp : whole.screens.at(static_cast<size_t>(stop - 1))));
  EXPECT_EQ(again.next, whole.next);
  EXPECT_EQ(filesIn(folder.path()), wholeFiles);
}

TEST(JournalReplay, AStopInTheWeekComesBackAtItsKeyAndPlaysOnAlike) {
  ScratchFolder prepared;
  ASSERT_NO_FATAL_FAILURE(weekSaved(prepared.path()));
  const std::vector<std::string> keys = monkeyKeys(2027, 3000);
  ScratchFolder wholeFolder;
  copyFolder(prepared.path(), wholeFolder.path());
  ProgramRun whole{runManagement, keys};
  whole(wholeFolder.path());
  ASSERT_EQ(whole.next, NextProgram::RaceEntry) << "the week is played to its end";
  const Files wholeFiles = filesIn(wholeFolder.path());
  const long waits = static_cast<long>(whole.screens.size());
  ASSERT_GT(waits, 40);
  for (long stop : {3L, 9L, 17L, waits / 2, waits - 1})
    ASSERT_NO_FATAL_FAILURE(expectTakenUpAtTheStop(runManagement, prepared.path(), keys, stop, whole, wholeFiles));
}

TEST(JournalReplay, AStopInTheRaceComesBackAtItsQuestionWithTheBetsAndTheTrack) {
  ScratchFolder prepared;
  GameState s = blitzGame();
  s.player(1).cash = 100000;
  ASSERT_TRUE(saveForHandOver(s, blitzField(), FieldCount{1, 5}, prepared.path()));
  // A bet on the first horse, then whatever comes.
  std::vector<std::string> keys = {keys::plain(keys::enter), keys::plain(keys::enter), keys::plain(keys::enter), "5",
                                   keys::plain(keys::enter)};
  // Every question of the race takes one of these; the others are passed
  // over, as a player's wrong keys are.
  const std::vector<std::string> answers = {"v", "e", "p", "i", "a", "s", "x", keys::plain(keys::enter), " ", "n"};
  for (int i = 0; i < 3000; ++i) keys.push_back(answers[static_cast<size_t>(i * 7 % 10)]);
  ScratchFolder wholeFolder;
  copyFolder(prepared.path(), wholeFolder.path());
  ProgramRun whole{runRaceDay, keys};
  whole(wholeFolder.path());
  ASSERT_NE(whole.next, NextProgram::End);
  const Files wholeFiles = filesIn(wholeFolder.path());
  const long waits = static_cast<long>(whole.screens.size());
  ASSERT_GT(waits, 12);
  // In the race, at a result screen, at the end question.
  for (long stop : {7L, 12L, waits - 2, waits})
    ASSERT_NO_FATAL_FAILURE(expectTakenUpAtTheStop(runRaceDay, prepared.path(), keys, stop, whole, wholeFiles));
}

// Keys journalled on other files are never played onto these: the journal
// is put aside and the program starts from its save.
TEST(JournalReplay, AJournalOfAnotherSaveIsPutAside) {
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(weekSaved(folder.path()));
  const std::string journal = readWholeFile(folder.path() / journalFileName);
  writeFile(folder.path() / journalFileName, "TASTEN 0123456789abcdef de\nk49\nc13\n");
  ProgramRun run{runManagement, {}};
  EXPECT_THROW(run(folder.path()), KeyScriptExhausted);
  EXPECT_EQ(readWholeFile(folder.path() / journalAsideName), "TASTEN 0123456789abcdef de\nk49\nc13\n");
  EXPECT_EQ(readWholeFile(folder.path() / journalFileName), journal);
  ASSERT_EQ(run.screens.size(), 1u);
}

TEST(Journal, EntriesAndTheScreenReadBackAsWritten) {
  ScreenBuffer screen;
  screen.setColor(14, 4);
  screen.locate(3, 7);
  screen.print("GRÜN █"_cp437, false);
  screen.cursorVisible = true;
  std::string bytes = journalHeader("00ff00ff00ff00ff", Language::English, &screen);
  const std::vector<JournalEntry> entries = {{Key::control(keys::enter), {}},
                                             {Key::extended(keys::up), {}},
                                             {Key::ofByte('J'), {}},
                                             {Key(), Language::German},
                                             {Key::ofByte(static_cast<unsigned char>("ü"_cp437[0])), {}}};
  for (const JournalEntry& e : entries) bytes += journalLine(e);
  bytes += "k7";  // a key cut short by a stop
  const auto parsed = parseJournal(bytes);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->fingerprint, "00ff00ff00ff00ff");
  EXPECT_EQ(parsed->language, Language::English);
  ASSERT_TRUE(parsed->screen.has_value());
  EXPECT_EQ(parsed->screen->cells, screen.cells);
  EXPECT_EQ(parsed->screen->row, screen.row);
  EXPECT_EQ(parsed->screen->cursorVisible, true);
  EXPECT_EQ(std::vector<JournalEntry>(parsed->entries.begin(), parsed->entries.end()), entries);
  for (const char* damaged : {"", "TASTEN\n", "TASTEN abc fr\n", "KEYS abc de\n"})
    EXPECT_FALSE(parseJournal(damaged).has_value()) << damaged;
  // A damaged line ends what is played again.
  EXPECT_EQ(parseJournal("TASTEN ab de\nk65\nq1\nk66\n")->entries.size(), 1u);
}

}  // namespace
}  // namespace korven::testing
