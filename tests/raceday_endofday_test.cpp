/*
 * Drives endRaceDay with scripted keys and checks what the player sees, which program comes next
 * and what lands in the saved game. The fixture sets up a small game state; the tests queue keys
 * and screen checks in the order they should be met, then call endRaceDay, which uses them up. The
 * save is read back and compared with the state in memory. A global save hook makes saves fail on
 * demand, to test the message and the second try.
 */
#include <gtest/gtest.h>

#include "common/datafiles.h"
#include "support/raceday_field.h"

namespace korven {
namespace {

using testing::RaceDayFixture;

class EndOfDayTest : public ::testing::Test {
 protected:
  // Must stay ahead of con and ctx: members are initialised in declaration order, and both
  // references bind to parts of f.
  RaceDayFixture f;
  testing::CheckedConsole& con = f.console;
  RaceDayContext& ctx = f.ctx;

  EndOfDayTest() {
    startNewGame(ctx.state, {NewPlayer{"ANNA", "BLITZ"}}, 1);
    ctx.state.raceCounter = 4;
    ctx.state.prizeUnits = 30;
    ctx.state.startRule = StartRule::Favourites;
    ctx.state.advanceByChance = AdvanceRule::ByValue;
    ctx.state.player(1).cash = 123456.5f;
    ctx.state.jockey(1, 1).rideEntry = 1;
  }
  // The hook outlives the test object, so it is cleared here even when a test stops early;
  // otherwise the next test's saves would fail too.
  void TearDown() override { setSaveStepHook(nullptr); }
  GameState saved() const { return loadGameState(Program::Management, f.folder.path()); }
  // Compares the whole loaded state with ctx.state, so a field lost in the save shows up without a
  // check of its own. Only the continue flag and the name padding are adjusted first.
  void expectSavedWithFlag(char flag) {
    const GameState s = saved();
    EXPECT_EQ(s.continueFlag, decodeContinueFlag(flag));
    GameState expected = ctx.state;
    expected.continueFlag = decodeContinueFlag(flag);
    // Names come back filled up to 20 characters.
    for (auto& player : expected.players) player.name = padName(player.name);
    for (auto& horse : expected.horses) horse.name = padName(horse.name);
    // Players, horses and jockeys count from 1. Entry 0 is copied from the loaded state, which
    // takes it out of the comparison.
    expected.players[0] = s.players[0];
    expected.horses[0] = s.horses[0];
    expected.jockeys[0] = s.jockeys[0];
    EXPECT_EQ(s, expected);  // every field as it stood, ride numbers too
  }
};

TEST_F(EndOfDayTest, QuestionScreen) {
  con.atKeysEnd([&] {
    EXPECT_EQ(con.colours(1, 1), std::make_pair(0, 3));
    EXPECT_EQ(con.colours(25, 80), std::make_pair(0, 3));
    EXPECT_EQ(con.colours(5, 19), std::make_pair(7, 0));
    EXPECT_EQ(con.colours(11, 57), std::make_pair(7, 0));
    EXPECT_EQ(con.colours(11, 58), std::make_pair(0, 3));
    EXPECT_EQ(con.text(5, 19, 1), "┌");
    EXPECT_EQ(con.text(11, 57, 1), "┘");
    EXPECT_EQ(con.text(7, 22, 31), "Möchten Sie das Spiel an dieser");
    EXPECT_EQ(con.text(9, 22, 31), "Stelle beenden? (J)a (N)ein    ");
  });
  con.type("n");
  EXPECT_EQ(endRaceDay(ctx), NextProgram::Management);
  EXPECT_EQ(con.checksLeft(), 0u);
}

TEST_F(EndOfDayTest, OtherKeysAreIgnoredThenNoGoesOn) {
  con.type("x");
  con.key(keys::plain(keys::enter));
  con.atKeysEnd([&] { EXPECT_EQ(con.text(9, 22, 15), "Stelle beenden?"); });  // still asking
  con.type("n");
  EXPECT_EQ(endRaceDay(ctx), NextProgram::Management);
  expectSavedWithFlag('N');
  EXPECT_EQ(con.text(10, 10, 29), "Bitte einen Moment warten ...");
  EXPECT_EQ(con.colours(10, 10), std::make_pair(7, 0));
  EXPECT_EQ(con.colours(1, 1), std::make_pair(7, 0));
}

TEST_F(EndOfDayTest, YesSavesAndEndsWithACleanScreen) {
  for (const char* key : {"J", "j"}) {
    con.type(key);
    EXPECT_EQ(endRaceDay(ctx), NextProgram::End);
    expectSavedWithFlag('J');
    // 24 line breaks separate 25 empty rows.
    EXPECT_EQ(con.screenText(), std::string(24, '\n'));
    EXPECT_EQ(con.colours(10, 10), std::make_pair(7, 0));
  }
}

TEST_F(EndOfDayTest, CapitalNGoesOnToo) {
  con.type("N");
  EXPECT_EQ(endRaceDay(ctx), NextProgram::Management);
  expectSavedWithFlag('N');
}

TEST_F(EndOfDayTest, KeyPressedBeforeTheQuestionDoesNotAnswerIt) {
  con.typeAhead("j");
  con.type("n");
  EXPECT_EQ(endRaceDay(ctx), NextProgram::Management);
  expectSavedWithFlag('N');
}

int failingSaves = 0;
// Returning false makes a save step fail. With failingSaves at 1 the first call gives false and
// later ones true; set the counter before installing the hook.
bool failWhileCounting(int) { return failingSaves-- <= 0; }

TEST_F(EndOfDayTest, FailedSaveIsReportedAndCanBeTriedAgain) {
  failingSaves = 1;
  setSaveStepHook(failWhileCounting);
  con.type("j");
  con.atKeysEnd([&] {
    EXPECT_EQ(con.text(15, 22, 34), "Das Spiel konnte nicht gespeichert");
    EXPECT_EQ(con.text(16, 22, 31), "werden. Bitte Taste drücken und");
    EXPECT_EQ(con.text(17, 22, 22), "noch einmal versuchen.");
    EXPECT_EQ(con.colours(15, 22), std::make_pair(7, 4));
  });
  con.type("x");
  con.atKeysEnd([&] {
    EXPECT_EQ(con.text(7, 22, 31), "Möchten Sie das Spiel an dieser");
    EXPECT_EQ(con.text(15, 22, 10), "          ");  // the message is gone
  });
  con.type("j");
  EXPECT_EQ(endRaceDay(ctx), NextProgram::End);
  EXPECT_EQ(con.checksLeft(), 0u);
  expectSavedWithFlag('J');
}

TEST_F(EndOfDayTest, FailedSaveKeepsTheOldSavedGame) {
  GameState before = ctx.state;
  before.player(1).cash = 5;
  ASSERT_TRUE(saveGameState(before, Program::RaceDay, f.folder.path()));
  failingSaves = 1000;
  setSaveStepHook(failWhileCounting);
  con.type("n");
  con.atKeysEnd([&] {
    EXPECT_FLOAT_EQ(saved().player(1).cash, 5);
    // Removed while the failure message is still waiting for its key, so the second "n" below
    // meets a working save.
    setSaveStepHook(nullptr);
  });
  con.type("x");
  con.type("n");
  EXPECT_EQ(endRaceDay(ctx), NextProgram::Management);
  expectSavedWithFlag('N');
}

}  // namespace
}  // namespace korven
