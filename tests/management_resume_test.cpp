// KORVEN1 started on a folder whose last save handed over to the race
// entry or the race day hands over to that program, changing nothing: at
// once after the week (its flag "N"), after the title and the resume
// question after the race entry. Every other folder starts as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "common/ring.h"
#include "common/screen.h"
#include "management/management.h"
#include "support/fixtures.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using testing::TestEnv;

// Two calls give equal games, so a test can save one, alter a second in a single field and save
// that over it.
GameState announcedGame() {
  GameState s;
  // Only the first entry is filled, which matches the player count of 1 passed to startNewGame.
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}}};
  startNewGame(s, names, 1);
  s.raceCounter = 4;
  s.startRule = StartRule::Favourites;
  s.advanceByChance = AdvanceRule::ByValue;
  s.prizeUnits = 30;
  return s;
}

// The program in due decides how the folder is saved and is also the result expected from
// runManagement.
struct InterruptedCase {
  const char* label;
  NextProgram due;
};
// Shown by its label in test lists and messages.
void PrintTo(const InterruptedCase& c, std::ostream* os) { *os << c.label; }

class InterruptedRace : public ::testing::TestWithParam<InterruptedCase> {};

// The function returns void because ASSERT_TRUE can only be used in such functions; a failed save
// ends this helper, not the calling test.
void saveInterrupted(NextProgram due, const fs::path& folder) {
  const GameState s = announcedGame();
  if (due == NextProgram::RaceEntry) {
    ASSERT_TRUE(saveForHandOver(s, Program::Management, NextProgram::RaceEntry, folder));
  } else {
    // A hand-over to the race day saves the race field along with the game, so one runner is
    // entered under the name of the player's horse.
    RaceField field{};
    field[1].name = padName("BLITZ");
    field[1].controlMark = field[1].name;
    field[1].present = 1;
    ASSERT_TRUE(saveForHandOver(s, field, {1, 5}, folder));
  }
}

TEST_P(InterruptedRace, HandsOverWithTheFilesUntouched) {
  TestEnv t;
  saveInterrupted(GetParam().due, t.env.folder);
  const auto before = testing::filesIn(t.env.folder);
  const bool afterTheTitle = GetParam().due == NextProgram::RaceDay;
  if (afterTheTitle) {
    t.console.type(" ");
    t.console.enter();  // JA
  }
  EXPECT_EQ(runManagement(t.env), GetParam().due);
  EXPECT_EQ(t.console.keysLeft(), 0u);
  EXPECT_EQ(t.console.keysRead(), afterTheTitle ? 2 : 0);
  EXPECT_EQ(t.random.left(), 0u);
  EXPECT_EQ(testing::filesIn(t.env.folder), before);
  EXPECT_EQ(t.console.screenText().find("unterbrochen"), std::string::npos);
}

// NEIN at the resume question gives up the stopped race for a new game.
TEST(InterruptedRaceDay, NeinStartsANewGame) {
  TestEnv t;
  saveInterrupted(NextProgram::RaceDay, t.env.folder);
  t.console.type(" ");
  t.console.key(keys::extended(keys::right));
  t.console.enter();  // NEIN
  EXPECT_THROW(runManagement(t.env), KeyScriptExhausted);
  EXPECT_NE(t.console.screenText().find("Ein Strategiespiel rund um den"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Resume, InterruptedRace,
                         ::testing::Values(InterruptedCase{"RaceEntry", NextProgram::RaceEntry},
                                           InterruptedCase{"RaceDay", NextProgram::RaceDay}),
                         [](const ::testing::TestParamInfo<InterruptedCase>& info) {
                           // The label becomes part of the test's name, so it must be unique in
                           // the suite and hold no spaces or punctuation.
                           return std::string(info.param.label);
                         });

// Folders on which KORVEN1 starts as it always did: straight into the week
// after "N", the title after "J" or with a record that does not fit.
struct NormalStartCase {
  const char* label;
  // Runs on the test's folder before the program starts and leaves the files that the start has to
  // judge.
  std::function<void(const fs::path&)> prepare;
  // Looked for anywhere on the screen. BARVERM is BARVERMÖGEN cut before the umlaut and stands for
  // the status screen of the week.
  const char* firstScreenText;
};
// Shown by its label in test lists and messages.
void PrintTo(const NormalStartCase& c, std::ostream* os) { *os << c.label; }

class NormalStart : public ::testing::TestWithParam<NormalStartCase> {};

TEST_P(NormalStart, ShowsWhatItAlwaysShowed) {
  TestEnv t;
  // A seeded generator replaces the scripted one of TestEnv, so the test needs no list of the
  // draws made before the first key wait.
  GameRandom random(7);  // the week's first day draws before its first screen
  ProgramEnv env{t.console, random, t.env.folder};
  GetParam().prepare(env.folder);
  // No key is queued, so the screen examined below is the first one that waits for the player.
  EXPECT_THROW(runManagement(env), KeyScriptExhausted);
  const std::string screen = t.console.screenText();
  EXPECT_NE(screen.find(GetParam().firstScreenText), std::string::npos) << screen;
  // The week or the title alone is not enough: the message about the interrupted race must not be
  // there as well.
  EXPECT_EQ(screen.find("unterbrochen"), std::string::npos) << screen;
}

// The flag is stored in the game and also picks the program recorded as next: 'N' goes on with
// Management, any other flag gives End.
void raceDaySaved(const fs::path& folder, char flag) {
  GameState s = announcedGame();
  s.continueFlag = decodeContinueFlag(flag);
  ASSERT_TRUE(saveForHandOver(s, Program::RaceDay, flag == 'N' ? NextProgram::Management : NextProgram::End, folder));
}

INSTANTIATE_TEST_SUITE_P(
    Resume, NormalStart,
    ::testing::Values(
        NormalStartCase{"AfterTheRaceDayGoesOn", [](const fs::path& f) { raceDaySaved(f, 'N'); }, "BARVERM"},
        NormalStartCase{"AfterTheRaceDayStops", [](const fs::path& f) { raceDaySaved(f, 'J'); }, "M A R V E N T A"},
        NormalStartCase{"EmptyFolder", [](const fs::path&) {}, "M A R V E N T A"},
        NormalStartCase{"RaceEntryDueButTheFilesChanged",
                        [](const fs::path& f) {
                          // The order matters: the record is written for the first game, then the
                          // game file is replaced by one with 1 DM, so the record no longer fits
                          // it.
                          ASSERT_TRUE(saveForHandOver(announcedGame(), Program::Management, NextProgram::RaceEntry, f));
                          GameState other = announcedGame();
                          other.player(1).cash = 1;
                          ASSERT_TRUE(saveGameState(other, Program::Management, f));
                        },
                        "BARVERM"},
        NormalStartCase{"DamagedRecord",
                        [](const fs::path& f) {
                          // The full save comes first and only the record is overwritten, so the
                          // game itself still loads and the week starts instead of the title.
                          ASSERT_TRUE(saveForHandOver(announcedGame(), Program::Management, NextProgram::RaceEntry, f));
                          testing::writeFile(f / dueRecordFileName, "KORVEN2.QBC \xff\xfe\n");
                        },
                        "BARVERM"}),
    [](const ::testing::TestParamInfo<NormalStartCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korven
