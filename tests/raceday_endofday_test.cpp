/*
 * Tests the question that closes a race day and the save that follows it. Each test queues its
 * keys and screen checks first and then calls endRaceDay, which consumes them and returns the next
 * program or throws. The saved game is then read back from the scratch folder and compared with
 * the state in memory. The last two tests make writing fail, to follow the retry question to a
 * later success or to giving up.
 */
#include <gtest/gtest.h>

#include "common/datafiles.h"
#include "common/savefolder.h"
#include "support/raceday_field.h"

namespace korven {
namespace {

using testing::RaceDayFixture;

class EndOfDayTest : public ::testing::Test {
 protected:
  // Must stay declared before con and ctx: members are initialised in this order, and both
  // references bind to parts of it.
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
  GameState saved() const { return loadGameState(Program::Management, f.folder.path()); }
  // Call it after endRaceDay: it compares the file with ctx.state as it stands now, with only the
  // continue flag replaced by the one expected.
  void expectSavedWithFlag(char flag) {
    const GameState s = saved();
    EXPECT_EQ(s.continueFlag, decodeContinueFlag(flag));
    GameState expected = ctx.state;
    expected.continueFlag = decodeContinueFlag(flag);
    // Names come back filled up to 20 characters.
    for (auto& player : expected.players) player.name = padName(player.name);
    for (auto& horse : expected.horses) horse.name = padName(horse.name);
    // Players, horses and jockeys are counted from 1, so slot 0 is taken from the loaded game and
    // cannot make the comparison fail.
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
    // Column 58 is the first one right of the frame, so the box must end at 57.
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
  // Were this key taken as the answer, the day would end with End and the flag J.
  con.typeAhead("j");
  con.type("n");
  EXPECT_EQ(endRaceDay(ctx), NextProgram::Management);
  expectSavedWithFlag('N');
}

TEST_F(EndOfDayTest, FailedSaveIsReportedAndCanBeTriedAgain) {
  int failing = 1;
  // Only the first call fails: failing goes from 1 to 0, and later calls find nothing above 0.
  f.files.writeFault = [&] { return failing-- > 0 ? ENOSPC : 0; };
  con.type("j");
  con.atKeysEnd([&] {
    EXPECT_EQ(con.text(7, 12, 42), "Das Spiel konnte nicht gespeichert werden.");
    EXPECT_EQ(con.text(11, 12, 28), "Grund:  kein Platz mehr frei");
    EXPECT_EQ(con.text(14, 12, 34), "Noch einmal versuchen? (J)a (N)ein");
    EXPECT_EQ(con.colours(7, 12), std::make_pair(7, 4));
  });
  // Tried again with the players' answer: the end question is not asked
  // again.
  con.type("j");
  EXPECT_EQ(endRaceDay(ctx), NextProgram::End);
  EXPECT_EQ(con.checksLeft(), 0u);
  expectSavedWithFlag('J');
}

TEST_F(EndOfDayTest, FailedSaveKeepsTheOldSavedGameOrEndsWithIt) {
  GameState before = ctx.state;
  // A cash of 5 tells the old save from the 123456.5 in ctx.state.
  before.player(1).cash = 5;
  ASSERT_TRUE(saveGameState(before, Program::RaceDay, f.folder.path()));
  f.files.writeError = EACCES;
  // Answers the end question; the second n declines the retry.
  con.type("n");
  con.atKeysEnd([&] { EXPECT_FLOAT_EQ(saved().player(1).cash, 5); });
  con.type("n");
  EXPECT_THROW(endRaceDay(ctx), SaveAbandoned);
  EXPECT_FLOAT_EQ(saved().player(1).cash, 5);
}

}  // namespace
}  // namespace korven
