#include <gtest/gtest.h>

#include "common/numbers.h"
#include "support/stable_fixture.h"

namespace korven::testing {
namespace {

class WeekTest : public StableTest {};

// Two players with a new game's stable through six days: the events come
// once each in the drawn order, both players meet the same charge on the
// same day, and the chance of day event 6 is drawn for each of them.
TEST_F(WeekTest, FullWeekForTwoPlayersFollowsTheDrawnEvents) {
  newGame(2);
  drawStatusScreen();
  ctx.week.eventUsed.fill(false);
  // Per turn: horse drift, jockey drift; on the chance day one more draw.
  const int order[6] = {3, 6, 1, 5, 2, 4};
  // Day 2 first draws the used event 3 again, day 6 draws 1 and 6 before 4.
  const std::vector<std::vector<int>> eventDraws{{3}, {3, 6}, {1}, {5}, {2}, {1, 6, 4}};
  for (int d = 0; d < 6; ++d) {
    for (int e : eventDraws[static_cast<size_t>(d)]) rnd.add(eventDraw(e));
    for (int p = 1; p <= 2; ++p) {
      rnd.add({driftStay, driftStay});
      if (order[d] == 6) rnd.add(chanceNothing);
    }
  }
  // Keys: the menu, then a key for each charge that is shown (no ground:
  // event 2 shows nothing).
  for (int d = 0; d < 6; ++d)
    for (int p = 1; p <= 2; ++p) {
      con.type("0");
      if (order[d] != 6 && order[d] != 2) con.type(" ");
    }

  const float expected[6] = {95000, 95000, 93000, 90500, 90500, 85500};
  for (int d = 1; d <= 6; ++d) {
    ctx.week.day = d;
    runDay(ctx);
    EXPECT_EQ(ctx.week.dayEvent, order[d - 1]) << "day " << d;
    EXPECT_EQ(player(1).cash, expected[d - 1]) << "day " << d;
    EXPECT_EQ(player(2).cash, expected[d - 1]) << "day " << d;
  }
  EXPECT_EQ(rnd.left(), 0u);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(con.text(2, 32, 48), "        Noch 1 Tag(e) bis zum Rennen.           ");
}

TEST_F(WeekTest, RunWeekClearsTheEventsAndEndsWithTheDebtStatusRaised) {
  newGame(1);
  ctx.week.eventUsed.fill(true);  // left over from nothing: the week clears them
  player().debtStatus = 1;
  player().cash = 20000;  // 14500 of costs leave it positive
  for (int e : {1, 2, 3, 4, 5, 6}) {
    rnd.add(eventDraw(e));
    rnd.add({driftStay, driftStay});
    if (e == 6) rnd.add(chanceNothing);
  }
  for (int e : {1, 2, 3, 4, 5, 6}) {
    con.type("0");
    if (e != 2 && e != 6) con.type(" ");
  }
  runWeek(ctx);
  EXPECT_EQ(player().cash, 5500);
  // A positive cash at the debt checks cleared the status before the week end.
  EXPECT_EQ(player().debtStatus, 0);
  EXPECT_EQ(rnd.left(), 0u);
}

TEST_F(WeekTest, WeekEndTurnsAWarningIntoAForcedSaleStatus) {
  newGame(3);
  player(1).debtStatus = 1;
  player(2).debtStatus = 2;
  player(3).debtStatus = 0;
  endOfWeek(ctx);
  EXPECT_EQ(player(1).debtStatus, 2);
  EXPECT_EQ(player(2).debtStatus, 2);
  EXPECT_EQ(player(3).debtStatus, 0);
}

// The main menu takes 0..7; 8 and 9 are not answered; any other key counts 0.
TEST_F(WeekTest, MainMenuKeyRule) {
  newGame(1);
  drawStatusScreen();
  struct Case {
    std::vector<std::string> keys;
    int choice;
  };
  const std::vector<Case> cases{
      {{"8", "9", "3"}, 3},
      {{"9", "7"}, 7},
      {{"1"}, 1},
      {{"0"}, 0},
      {{keys::plain(keys::enter)}, 0},
      {{"x"}, 0},
      {{keys::extended(keys::up)}, 0},
  };
  for (const Case& cs : cases) {
    for (const std::string& k : cs.keys) con.key(k);
    EXPECT_EQ(mainMenuChoice(ctx), cs.choice);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
  EXPECT_EQ(con.text(19, 33, 40), "(1) TRAINING           (5) STALLUNG     ");
  EXPECT_EQ(con.text(22, 33, 40), "(4) TRAININGSGELÄNDE   (0) KEINE AKTION ");
  EXPECT_EQ(colours(19, 33), c(0, 3));
  EXPECT_EQ(con.text(20, 3, 26), "  BITTE WÄHLEN            ");
  EXPECT_EQ(colours(20, 3), c(7, 4));
}

// Sent for 9 days a horse gains 5 strength on each of them and health only
// while 8, 7, 6 and 5 days remain.
TEST_F(WeekTest, PastureOfNineDays) {
  newGame(1);
  Horse& h = horse(1);
  h.pastureDays = 9;
  h.strength = 40;
  h.health = 60;
  // Health draws give 3 each: floor(r * 10) = 3.
  for (int day = 1; day <= 9; ++day) {
    if (day <= 4) rnd.add(pick(3, 10));
    rnd.add({driftStay, driftStay});
    dailyChanges(ctx);
    EXPECT_EQ(h.strength, std::min(99, 40 + 5 * day)) << day;
    EXPECT_EQ(h.pastureDays, 9 - day) << day;
    EXPECT_EQ(h.health, 60 + 3 * std::min(day, 4)) << day;
  }
  EXPECT_EQ(rnd.left(), 0u);
  // Off pasture nothing more is gained.
  rnd.add({driftStay, driftStay});
  dailyChanges(ctx);
  EXPECT_EQ(h.strength, 85);
  EXPECT_EQ(h.health, 72);
}

TEST_F(WeekTest, PastureGainsStopAtTheirLimits) {
  newGame(1);
  Horse& h = horse(1);
  h.pastureDays = 9;
  h.strength = 97;
  h.health = 95;
  rnd.add({pick(9, 10), driftStay, driftStay});
  dailyChanges(ctx);
  EXPECT_EQ(h.strength, 99);
  EXPECT_EQ(h.health, 99);
}

TEST_F(WeekTest, PastureOfFiveDaysGivesNoHealth) {
  newGame(1);
  Horse& h = horse(1);
  h.pastureDays = 5;
  h.health = 60;
  rnd.add({driftStay, driftStay});  // no health draw at all
  dailyChanges(ctx);
  EXPECT_EQ(h.health, 60);
  EXPECT_EQ(h.pastureDays, 4);
  EXPECT_EQ(rnd.left(), 0u);
}

// trueForm drifts within 0..10; the shown form is not touched.
TEST_F(WeekTest, FormDriftOfHorsesAndJockeysStaysInRange) {
  newGame(1);
  addPlainHorse("ZWEI");
  player().jockeyCount = 2;
  jockey(2) = Jockey{20, 5, 5, 0};
  struct Case {
    float from;
    double draw;
    float to;
  };
  const Case cases[] = {{10, driftUp, 10}, {10, driftDown, 9}, {0, driftDown, 0},
                        {0, driftUp, 1},   {5, driftStay, 5}};
  for (const Case& cs : cases) {
    horse(1).trueForm = horse(2).trueForm = cs.from;
    jockey(1).trueForm = jockey(2).trueForm = cs.from;
    rnd.add({cs.draw, cs.draw, cs.draw, cs.draw});
    dailyChanges(ctx);
    EXPECT_EQ(horse(1).trueForm, cs.to);
    EXPECT_EQ(horse(2).trueForm, cs.to);
    EXPECT_EQ(jockey(1).trueForm, cs.to);
    EXPECT_EQ(jockey(2).trueForm, cs.to);
  }
  EXPECT_EQ(horse(1).form, 5);
  EXPECT_EQ(jockey(1).form, 5);
  EXPECT_EQ(rnd.left(), 0u);
}

TEST_F(WeekTest, PlayerWithoutHorsesDriftsOnlyHisJockeys) {
  newGame(1);
  removeHorseSlot(ctx.state, 1, 1);
  rnd.add(driftUp);
  dailyChanges(ctx);
  EXPECT_EQ(jockey(1).trueForm, 6);
  EXPECT_EQ(rnd.left(), 0u);
}

// Taxes in a week with counter 10 come before the menu, on day 1 only.
TEST_F(WeekTest, TaxesComeBeforeTheMenuOnDayOneOnly) {
  newGame(1);
  ctx.state.raceCounter = 10;
  drawStatusScreen();
  ctx.week.dayEvent = 6;
  rnd.add({driftStay, driftStay, chanceNothing});
  con.type(" ");  // the tax message
  RUN_UNTIL_KEYS_RUN_OUT(playerTurn(ctx));
  EXPECT_EQ(player().cash, 75000);
  EXPECT_EQ(con.text(19, 33, 12), "(1) TRAINING");

  ctx.week.day = 2;
  player().cash = 100000;
  con.type("0");
  playerTurn(ctx);
  EXPECT_EQ(player().cash, 100000);
}

// The status screen of a new game's player at the main menu.
TEST_F(WeekTest, StatusScreenOfTheFirstTurn) {
  newGame(1);
  rnd.add(eventDraw(4));
  RUN_UNTIL_KEYS_RUN_OUT(runWeek(ctx));
  // Frames in (7, 0).
  EXPECT_EQ(con.text(1, 1, 29), "┌───────────────────────────┐");
  EXPECT_EQ(con.text(3, 1, 29), "└───────────────────────────┘");
  EXPECT_EQ(con.text(1, 31, 50), "┌" + std::string() + [] {
    std::string s;
    for (int i = 0; i < 48; ++i) s += "─";
    return s;
  }() + "┐");
  EXPECT_EQ(con.text(4, 1, 1), "┌");
  EXPECT_EQ(con.text(17, 1, 1), "└");
  EXPECT_EQ(con.text(18, 31, 1), "┌");
  EXPECT_EQ(con.text(23, 80, 1), "┘");
  EXPECT_EQ(colours(1, 1), c(7, 0));
  // Name bar: "ANNA" centred by 8 blanks.
  EXPECT_EQ(con.text(2, 2, 27), "           ANNA            ");
  EXPECT_EQ(colours(2, 2), c(0, 3));
  EXPECT_EQ(colours(2, 28), c(0, 3));
  // Day bar.
  EXPECT_EQ(con.text(2, 32, 48), "        Noch 6 Tag(e) bis zum Rennen.           ");
  EXPECT_EQ(colours(2, 32), c(7, 4));
  EXPECT_EQ(colours(2, 79), c(7, 4));
  // Property panel.
  EXPECT_EQ(con.text(5, 2, 27), " BARVERMÖGEN     100,000   ");
  EXPECT_EQ(con.text(7, 2, 27), " TRAININGSGELÄNDE  0       ");
  EXPECT_EQ(con.text(8, 2, 27), " STALLUNGEN        2       ");
  EXPECT_EQ(con.text(10, 2, 27), " TRAINER     10            ");
  EXPECT_EQ(con.text(12, 2, 27), "            WERT   FORM    ");
  EXPECT_EQ(con.text(14, 2, 27), " JOCKEY 1    10     5      ");
  EXPECT_EQ(con.text(15, 2, 27), " JOCKEY 2     0     0      ");
  EXPECT_EQ(con.text(16, 2, 27), " JOCKEY 3     0     0      ");
  EXPECT_EQ(colours(5, 2), c(14, 1));
  EXPECT_EQ(colours(16, 28), c(14, 1));
  // Horse panel.
  EXPECT_EQ(con.text(5, 32, 48), "PFERD      EIN WE FORM KRA KON ST SP EN GES WEI ");
  EXPECT_EQ(colours(5, 32), c(7, 1));
  EXPECT_EQ(con.text(7, 32, 48), "BLITZ       0I 10I  5 I 50I 25I 0I 0I 0I 99I 0  ");
  EXPECT_EQ(colours(7, 32), c(7, 1));
  EXPECT_EQ(colours(7, 78), c(7, 1));
  EXPECT_EQ(colours(8, 32), c(7, 0));
  EXPECT_EQ(colours(16, 79), c(7, 0));
  // Prompt panel and message panel.
  EXPECT_EQ(colours(19, 2), c(7, 4));
  EXPECT_EQ(colours(22, 28), c(7, 4));
  EXPECT_EQ(con.text(20, 3, 26), "  BITTE WÄHLEN            ");
  EXPECT_EQ(con.text(21, 33, 40), "(3) TRAINER            (7) TIERARZT     ");
  EXPECT_EQ(colours(22, 79), c(0, 3));
}

TEST_F(WeekTest, NameBarCentresTypedNamesAndClearsTheLastOne) {
  newGame(2);
  player(1).name = "MAXIMILIAN";  // 10 letters: 5 blanks
  player(2).name = "BO";          // 2 letters: 9 blanks
  drawStatusScreen();
  showPlayerName(ctx);
  EXPECT_EQ(con.text(2, 2, 27), "        MAXIMILIAN         ");
  ctx.week.currentPlayer = 2;
  showPlayerName(ctx);
  EXPECT_EQ(con.text(2, 2, 27), "            BO             ");
  // A 20-character name from the files stands unshifted at column 5.
  player(2).name = padName("CHRISTOPH");
  showPlayerName(ctx);
  EXPECT_EQ(con.text(2, 5, 9), "CHRISTOPH");
  // "ANNA" and "ANNAS" give halves: 8 and 7.5, which goes to 8.
  player(2).name = "ANNAS";
  showPlayerName(ctx);
  EXPECT_EQ(con.text(2, 5, 13), "        ANNAS");
}

TEST_F(WeekTest, EndOfTurnWipesHorseListAndPrompt) {
  newGame(1);
  drawStatusScreen();
  showHorseList(ctx);
  con.printAt(20, 3, 7, 4, "  BITTE WÄHLEN");
  endOfTurn(ctx);
  EXPECT_EQ(con.text(7, 32, 47), std::string(47, ' '));
  EXPECT_EQ(colours(7, 32), c(7, 0));
  EXPECT_EQ(con.text(20, 3, 16), std::string(16, ' '));
  EXPECT_EQ(colours(20, 3), c(0, 3));
}

// A horse sold leaves no line behind on the list.
TEST_F(WeekTest, HorseListWipesLinesOfEmptySlots) {
  newGame(1);
  addPlainHorse("ZWEITES");
  drawStatusScreen();
  showHorseList(ctx);
  EXPECT_EQ(con.text(8, 32, 7), "ZWEITES");
  removeHorseSlot(ctx.state, 1, 1);
  showHorseList(ctx);
  EXPECT_EQ(con.text(7, 32, 7), "ZWEITES");
  EXPECT_EQ(con.text(8, 32, 47), std::string(47, ' '));
}

// Cash beyond what its field holds is loaded as the most the field writes
// back as itself; the panel shows its nine digits, not 1,000,000,000.
TEST_F(WeekTest, CashHeldAtTheFieldsLimitOnThePanel) {
  newGame(1);
  drawStatusScreen();
  for (const auto& [cash, shown] : {std::pair{1e30f, "999,999,936 "}, std::pair{-1e30f, "-999,999,936"}}) {
    player().cash = holdToField(cash, 10);
    showPlayerValues(ctx);
    EXPECT_EQ(con.text(5, 16, 12), shown) << cash;
  }
}

TEST_F(WeekTest, NegativeCashAndFullValuesOnThePanel) {
  newGame(1);
  player().cash = -2500;
  player().groundUnits = 10;
  player().trainerValue = 100;
  drawStatusScreen();
  showPlayerValues(ctx);
  EXPECT_EQ(con.text(5, 16, 10), "    -2,500");
  EXPECT_EQ(con.text(7, 20, 2), "10");
  EXPECT_EQ(con.text(10, 14, 3), "100");
}

}  // namespace
}  // namespace korven::testing
