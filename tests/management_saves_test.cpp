// The saves of the stable week: a new game once its names are confirmed,
// the game after every turn with the day and the player who comes next, and
// a new start that goes on from there, charging nothing twice.
#include <gtest/gtest.h>

#include <cerrno>

#include "common/datafiles.h"
#include "common/ring.h"
#include "common/savefolder.h"
#include "management/management.h"
#include "support/stable_fixture.h"

namespace korven::testing {
namespace {

class WeekSaves : public StableTest {
 protected:
  std::optional<DueRecord> record() { return dueRecord(t.env.folder); }
  std::string recordLine() {
    const auto r = record();
    if (!r || r->program != NextProgram::Management || r->lines.size() != 1) return "";
    return r->lines[0];
  }
  GameState saved() { return loadGameState(Program::Management, t.env.folder); }
  // The game as it stands, saved as a turn would have left it.
  void savedAt(const WeekState& point) { saveWeekPoint(ctx, point, false); }
};

TEST_F(WeekSaves, ANewGameIsSavedWhenItsNamesAreConfirmed) {
  con.enter();                              // title
  con.key(keys::extended(keys::right));     // NEIN: a new game
  con.enter();
  con.enter();                              // introduction
  con.enter();                              // one player
  con.typeText("anna");
  con.enter();
  con.typeText("blitz");
  con.enter();
  con.enter();                              // EINGABEN OKAY? JA
  startUp(ctx);
  EXPECT_EQ(recordLine(), "WOCHE 1 1 0 000000");
  const GameState s = saved();
  EXPECT_EQ(s.playerCount, 1);
  EXPECT_EQ(s.player(1).name, padName("ANNA"));
  EXPECT_EQ(s.horse(1, 1).name, padName("BLITZ"));
  // Begun at the title: the title comes again at the next start.
  EXPECT_EQ(s.continueFlag, ContinueFlag::Stop);
  EXPECT_FALSE(ctx.resumeAt.has_value());
}

// Two players through two days: after each turn the game and the point of
// the week that comes next.
TEST_F(WeekSaves, EveryTurnIsKeptWithTheTurnThatComesNext) {
  newGame(2);
  ctx.state.continueFlag = ContinueFlag::GoOn;
  drawStatusScreen();
  const std::vector<std::string> lines = {"WOCHE 1 2 4 000100", "WOCHE 2 1 0 000100", "WOCHE 2 2 1 100100",
                                          "WOCHE 3 1 0 100100"};
  rnd.add(eventDraw(4));
  size_t turn = 0;
  for (int day = 1; day <= 2; ++day) {
    if (day == 2) rnd.add(eventDraw(1));
    for (int p = 1; p <= 2; ++p) {
      rnd.add({driftStay, driftStay});
      con.type("0 ");  // no action; the charge of the day
    }
  }
  for (ctx.week.day = 1; ctx.week.day <= 2; ++ctx.week.day) {
    runDay(ctx);
    EXPECT_EQ(recordLine(), lines[turn + 1]) << "day " << ctx.week.day;
    turn += 2;
  }
  EXPECT_EQ(rnd.left(), 0u);
  const GameState s = saved();
  EXPECT_EQ(s.continueFlag, ContinueFlag::GoOn);
  // Trainer salary (event 4) and feed (event 1) are paid and kept.
  EXPECT_EQ(s.player(1).cash, 100000 - 5000 - 2000);
  EXPECT_EQ(s.player(2).cash, 100000 - 5000 - 2000);
  EXPECT_EQ(s.player(1).cash, player(1).cash);
}

TEST_F(WeekSaves, ANewStartGoesOnWithTheTurnThatWasDue) {
  newGame(2);
  ctx.state.continueFlag = ContinueFlag::GoOn;
  ctx.state.raceCounter = 3;
  player(1).cash = 98000;  // the feed of day 3 is paid
  WeekState point{3, 2, 1, {}};
  point.eventUsed[1] = point.eventUsed[4] = point.eventUsed[6] = true;
  savedAt(point);

  // KORVEN1 as after a stop: straight to player 2 on day 3, whose turn
  // draws his horse's and jockey's drift first (no event is drawn).
  rnd.add({driftStay, driftStay});
  con.type("0");
  EXPECT_THROW(runManagement(t.env), KeyScriptExhausted);
  EXPECT_EQ(con.text(2, 40, 29), "Noch 4 Tag(e) bis zum Rennen.");
  EXPECT_EQ(con.text(2, 5, 5), "BERND");
  EXPECT_EQ(con.text(19, 33, 23), "Die Kosten für Futter u") << con.screenText();
  EXPECT_EQ(rnd.left(), 0u);
  // Player 1 paid once; player 2 has just paid in memory, not yet on disk.
  EXPECT_EQ(saved().player(1).cash, 98000);
  EXPECT_EQ(saved().player(2).cash, 100000);
}

TEST_F(WeekSaves, AWeekWhoseDaysArePlayedGoesOnWithTheRace) {
  newGame(1);
  ctx.state.continueFlag = ContinueFlag::GoOn;
  player(1).debtStatus = 1;
  WeekState point{7, 1, 0, {}};
  point.eventUsed.fill(true);
  savedAt(point);
  rnd.add(0.5);  // the prize
  EXPECT_THROW(runManagement(t.env), KeyScriptExhausted);
  EXPECT_EQ(con.text(7, 22, 28), "     P F E R D E R E N N E N");
  EXPECT_EQ(rnd.left(), 1u);
}

// Records that cannot come from a week of this game start it at day 1.
TEST_F(WeekSaves, ARecordOfNoPossibleWeekStartsAtDayOne) {
  const char* lines[] = {"WOCHE 3 3 1 101000", "WOCHE 3 1 0 111000", "WOCHE 3 2 2 101000", "WOCHE 8 1 0 111111",
                         "WOCHE 3 2 1 101000 1", "WOCHE 1 1 0 00000", "TAG 1 1 0 000000"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    newGame(2);
    ASSERT_TRUE(saveProgress(ctx.state, Program::Management, ContinueFlag::GoOn, NextProgram::Management, {line},
                             t.env.folder));
    ManagementContext fresh(t.env);
    fresh.state = saved();
    EXPECT_FALSE(savedWeekPoint(fresh).has_value());
  }
  newGame(2);
  ASSERT_TRUE(saveProgress(ctx.state, Program::Management, ContinueFlag::GoOn, NextProgram::Management,
                           {"WOCHE 3 2 1 101001"}, t.env.folder));
  ManagementContext fresh(t.env);
  fresh.state = saved();
  const auto point = savedWeekPoint(fresh);
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(point->day, 3);
  EXPECT_EQ(point->currentPlayer, 2);
  EXPECT_EQ(point->dayEvent, 1);
}

TEST_F(WeekSaves, AFailedSaveIsTriedAgainOrEndsTheGameWithoutIt) {
  newGame(1);
  drawStatusScreen();
  t.files.writeError = EIO;
  con.type("J");  // the second one fails too
  con.type("N");
  EXPECT_THROW(saveWeekPoint(ctx, WeekState{}, true), SaveAbandoned);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(con.text(7, 12, 42), "Das Spiel konnte nicht gespeichert werden.");
  EXPECT_EQ(record(), std::nullopt);

  int failing = 1;
  t.files.writeError = 0;
  t.files.writeFault = [&] { return failing-- > 0 ? EIO : 0; };
  con.type("j");  // now it works, and the status screen is back
  saveWeekPoint(ctx, WeekState{2, 1, 0, {}}, true);
  EXPECT_EQ(recordLine(), "WOCHE 2 1 0 000000");
  EXPECT_EQ(con.text(5, 3, 11), "BARVERMÖGEN");
  EXPECT_EQ(con.text(2, 40, 4), "Noch");
}

TEST_F(WeekSaves, TheFailedSaveNamesItsFolderAndCause) {
  newGame(1);
  t.files.writeError = ENOSPC;
  con.type("n");
  try {
    saveWeekPoint(ctx, WeekState{}, false);
    ADD_FAILURE() << "no SaveAbandoned";
  } catch (const SaveAbandoned& e) {
    EXPECT_EQ(e.result.error, ENOSPC);
  }
  EXPECT_EQ(con.text(10, 12, 8), "Ordner: ");
  EXPECT_EQ(con.text(10, 20, 50).substr(0, 1), "/");
  EXPECT_EQ(con.text(11, 12, 28), "Grund:  kein Platz mehr frei");
  EXPECT_EQ(con.text(15, 12, 44), "Bei (N)ein endet das Spiel; der zuletzt ganz");
  EXPECT_EQ(con.text(16, 12, 40), "gespeicherte Spielstand bleibt erhalten.");
}

}  // namespace
}  // namespace korven::testing
