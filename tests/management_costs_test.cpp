#include <gtest/gtest.h>

#include "support/stable_fixture.h"

namespace korven::testing {
namespace {

class CostsTest : public StableTest {
 protected:
  void SetUp() override {
    StableTest::SetUp();
    newGame(1);
    drawStatusScreen();
  }
  // Pays the charge of a day event; returns whether a message waited for a key.
  bool pay(int event) {
    ctx.week.dayEvent = event;
    con.type(" ");
    payWeeklyCost(ctx);
    const bool shown = con.keysLeft() == 0;
    while (con.keysLeft() > 0) con.readKey();
    return shown;
  }
};

// A new game's player: one horse, no ground, two stable units, trainer 10,
// one jockey of value 10.
TEST_F(CostsTest, TheFiveChargesOfANewGamesPlayer) {
  struct Case {
    int event;
    bool shown;
    float cashAfter;
  };
  const Case cases[] = {{1, true, 98000}, {2, false, 98000}, {3, true, 93000}, {4, true, 88000}, {5, true, 85500}};
  for (const Case& cs : cases) {
    EXPECT_EQ(pay(cs.event), cs.shown) << cs.event;
    EXPECT_EQ(player().cash, cs.cashAfter) << cs.event;
  }
}

TEST_F(CostsTest, MessagesOfTheCharges) {
  addPlainHorse("ZWEI");
  addPlainHorse("DREI");
  player().groundUnits = 3;
  jockey(2) = Jockey{30, 5, 5, 0};
  jockey(3) = Jockey{0, 0, 0, 0};
  struct Case {
    int event;
    std::string title;
    std::string lines[4];
  };
  const Case cases[] = {
      {1, "F U T T E R K O S T E N",
       {"Die Kosten für Futter und Pflege der", "Pferde betragen in dieser Woche", " 6000 DM.",
        "Bitte Taste drücken ..."}},
      {2, "   TRAININGSGELÄNDE",
       {"Die Instandhaltungskosten für das Trainings-", "gelände betragen in dieser Woche", "DM 7500",
        "Bitte Taste drücken ..."}},
      {3, "  S T A L L U N G E N",
       {"Die Instandhaltungskosten für die Stallungen", "betragen in dieser Woche DM 5000",
        "Bitte Taste drücken ...", ""}},
      {4, "T R A I N E R G E H A L T",
       {"Die Kosten für Trainergehalt betragen in", "dieser Woche DM  5000", "Bitte Taste drücken ...", ""}},
      {5, "J O C K E Y G E H A L T",
       {"Die Kosten für Jockeygehalt betragen in", "dieser Woche DM  10000", "Bitte Taste drücken ...", ""}},
  };
  for (const Case& cs : cases) {
    ctx.week.dayEvent = cs.event;
    RUN_UNTIL_KEYS_RUN_OUT(payWeeklyCost(ctx));
    EXPECT_EQ(textLike(20, 3, cs.title), cs.title) << cs.event;
    for (int i = 0; i < 4; ++i) {
      // The line and nothing after it.
      const std::string expected = cs.lines[i] + "  ";
      EXPECT_EQ(textLike(19 + i, 33, expected), expected) << cs.event << " line " << i + 1;
    }
    kitReset();
  }
}

// The message stands in the message panel, its title in the prompt panel,
// and the cash shows the charge already.
TEST_F(CostsTest, CostMessageOnTheScreen) {
  player().cash = 1000;
  ctx.week.dayEvent = 4;
  RUN_UNTIL_KEYS_RUN_OUT(payWeeklyCost(ctx));
  EXPECT_EQ(con.text(20, 3, 26), "T R A I N E R G E H A L T ");
  EXPECT_EQ(colours(20, 3), c(7, 4));
  EXPECT_EQ(con.text(19, 33, 47), "Die Kosten für Trainergehalt betragen in       ");
  EXPECT_EQ(con.text(20, 33, 21), "dieser Woche DM  5000");
  EXPECT_EQ(con.text(21, 33, 23), "Bitte Taste drücken ...");
  EXPECT_EQ(colours(19, 33), c(0, 3));
  EXPECT_EQ(colours(21, 55), c(0, 3));
  EXPECT_EQ(con.text(5, 16, 10), "    -4,000");
  EXPECT_EQ(player().cash, -4000);
  // After the key the panel is empty again.
  con.type(" ");
  ctx.kit.waitKey();
  ctx.kit.clear(stablePanel);
  EXPECT_EQ(con.text(20, 3, 26), std::string(26, ' '));
}

TEST_F(CostsTest, SalariesAreShownAlsoWhenNothing) {
  jockey(1) = Jockey{};
  ctx.week.dayEvent = 5;
  RUN_UNTIL_KEYS_RUN_OUT(payWeeklyCost(ctx));
  EXPECT_EQ(con.text(20, 33, 18), "dieser Woche DM  0");
  EXPECT_EQ(player().cash, 100000);
}

TEST_F(CostsTest, NoFeedMessageWithoutHorses) {
  removeHorseSlot(ctx.state, 1, 1);
  EXPECT_FALSE(pay(1));
  EXPECT_EQ(player().cash, 100000);
}

// Taxes are a quarter of the cash with its fraction, and only with a cash
// of at least 1 DM.
TEST_F(CostsTest, Taxes) {
  ctx.state.raceCounter = 10;
  struct Case {
    float cash;
    float after;
    std::string line1, line2;
  };
  const Case cases[] = {
      {100000, 75000, "Die Steuern sind fällig.", "Zahlen Sie 25000 DM an das Finanzamt."},
      {100001, 75000.75f, "Die Steuern sind fällig.", "Zahlen Sie 25000.25 DM an das Finanzamt."},
      {0, 0, "Da Sie zur Zeit Schulden haben,", "brauchen Sie keine Steuern zu zahlen."},
      {0.5f, 0.5f, "Da Sie zur Zeit Schulden haben,", "brauchen Sie keine Steuern zu zahlen."},
      {-3000, -3000, "Da Sie zur Zeit Schulden haben,", "brauchen Sie keine Steuern zu zahlen."},
  };
  for (const Case& cs : cases) {
    player().cash = cs.cash;
    RUN_UNTIL_KEYS_RUN_OUT(payTaxesIfDue(ctx));
    EXPECT_EQ(player().cash, cs.after) << cs.cash;
    EXPECT_EQ(con.text(20, 3, 13), "S T E U E R N");
    EXPECT_EQ(textLike(19, 33, cs.line1), cs.line1) << cs.cash;
    EXPECT_EQ(textLike(20, 33, cs.line2 + " "), cs.line2 + " ") << cs.cash;
    kitReset();
  }
  // The status values show the cash after the taxes.
  player().cash = 100001;
  RUN_UNTIL_KEYS_RUN_OUT(payTaxesIfDue(ctx));
  EXPECT_EQ(con.text(5, 16, 10), "    75,001");
}

TEST_F(CostsTest, NoTaxesOnOtherDaysOrWeeks) {
  for (auto [day, counter] : {std::pair{2, 10}, std::pair{1, 9}, std::pair{1, 0}}) {
    ctx.week.day = day;
    ctx.state.raceCounter = counter;
    payTaxesIfDue(ctx);  // no key scripted: nothing may wait
    EXPECT_EQ(player().cash, 100000);
  }
}

}  // namespace
}  // namespace korven::testing
