#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/menu_keys.h"
#include "support/stable_fixture.h"

namespace korven::testing {
namespace {

constexpr double rMax = 1 - 1e-9;

class AuctionTest : public StableTest {
 protected:
  void SetUp() override {
    StableTest::SetUp();
    newGame(1);
    drawStatusScreen();
    showPlayerValues(ctx);
    showHorseList(ctx);
  }

  // Selling: the menu item, the first horse and the typed minimum bid.
  void scriptSale(const std::string& minimumBid) {
    chooseAcross(con, 2);
    chooseDown(con, 1);
    con.typeText(minimumBid);
    con.enter();
  }

  // Buying a horse of value 1, strength 55, condition 20, health 77 with a
  // ceiling of 20000 DM and the opening price n x 1000 DM.
  void scriptOfferedHorse(int opening) {
    rnd.add({pick(0, 30), pick(54, 100), pick(19, 50), pick(27, 50)});
    rnd.add(pick(20, 30));
    rnd.add(pick(opening, 21));
  }
  // One bidding step: the farm's raise x and the farm, the offered raise y.
  void scriptStep(int x, int farm, int y) { rnd.add({pick(x - 1, 5), pick(farm - 1, 5), pick(y - 1, 5)}); }
};

TEST_F(AuctionTest, Ceiling) {
  struct Case {
    float value;
    int factor;
    std::vector<double> draws;
    float ceiling;
  };
  const std::vector<Case> cases{
      {1, 15, {rMax}, 14000},
      {1, 15, {0}, 0},
      {0, 15, {0.9}, 0},  // drawn once although there is no value step
      {0, 30, {rMax}, 0},
      {3, 30, {0.1, 0.9, 0.5}, 54000},  // 9000, 54000, 15000: the largest counts
      {2, 30, {rMax, 0}, 59000},
      // A value no horse can have: one draw for each value step a horse's
      // file field can hold, and no more, so the auction goes on.
      {9e30f, 15, std::vector<double>(9999, 0.0), 0},
      {4e7f, 30, std::vector<double>(9999, 0.0), 0},
      {-9e30f, 30, {rMax}, 0},
  };
  for (const Case& cs : cases) {
    for (double r : cs.draws) rnd.add(r);
    const size_t before = rnd.used();
    EXPECT_EQ(auctionCeiling(ctx, cs.value, cs.factor), cs.ceiling) << cs.value << " x " << cs.factor;
    EXPECT_EQ(rnd.used() - before, cs.draws.size()) << cs.value;
  }
}

// A horse of value 1 with a ceiling of 7000 DM: a minimum bid up to the
// ceiling is offered to the bidders, one above it is not reached.
TEST_F(AuctionTest, MinimumBidAgainstTheCeiling) {
  horse(1).value = 1;
  struct Case {
    std::string typed;
    bool reached;
  };
  for (const Case& cs : std::vector<Case>{{"7000", true}, {"", true}, {"7001", false}}) {
    rnd.add(pick(7, 15));
    scriptSale(cs.typed);
    RUN_UNTIL_KEYS_RUN_OUT(horseAuction(ctx));
    SCOPED_TRACE(cs.typed);
    if (cs.reached) {
      const std::string line = "Das Angebot steht bei DM " + (cs.typed.empty() ? "0" : cs.typed) + " - Annehmen?";
      EXPECT_EQ(con.text(19, 33, static_cast<int>(line.size())), line);
      kitReset();
      // Accepted: the price is named before it is paid.
      rnd.add(pick(7, 15));
      scriptSale(cs.typed);
      answerYes(con);
      RUN_UNTIL_KEYS_RUN_OUT(horseAuction(ctx));
      EXPECT_EQ(textLike(20, 33, "Gratuliere, Sie haben das Pferd zu einem    "),
                "Gratuliere, Sie haben das Pferd zu einem    ");
      const std::string price = "Preis von DM " + std::string(cs.typed.empty() ? " 0" : " 7000") + " versteigert.         ";
      EXPECT_EQ(con.text(21, 33, static_cast<int>(price.size())), price);
      EXPECT_EQ(player().cash, 100000);
    } else {
      EXPECT_EQ(con.text(20, 33, 42), "Geben Sie ein Mindestgebot an! <7001     >");
      EXPECT_EQ(con.text(21, 33, 38), "Das Mindestgebot wurde nicht erreicht.");
      EXPECT_EQ(textLike(22, 33, "Bitte Taste drücken ..."), "Bitte Taste drücken ...");
    }
    kitReset();
  }
}

TEST_F(AuctionTest, SaleAtTheMinimumBid) {
  horse(1).value = 1;
  rnd.add(pick(7, 15));
  scriptSale("7000");
  answerYes(con);
  anyKey(con);
  anyKey(con);
  horseAuction(ctx);
  EXPECT_EQ(player().cash, 107000);
  EXPECT_EQ(player().horseCount, 0);
  EXPECT_EQ(horse(1), Horse{});
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(con.text(19, 33, 47), std::string(47, ' '));
}

TEST_F(AuctionTest, MinimumBidNotReachedKeepsTheHorse) {
  horse(1).value = 1;
  rnd.add(pick(7, 15));
  scriptSale("7001");
  anyKey(con);
  const GameState before = ctx.state;
  horseAuction(ctx);
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(con.keysLeft(), 0u);
}

// Letters are not taken; digits and the point are.
TEST_F(AuctionTest, MinimumBidTakesDigitsAndPointOnly) {
  horse(1).value = 1;
  rnd.add(pick(7, 15));
  scriptSale("1a2.5x");
  answerYes(con);
  anyKey(con);
  anyKey(con);
  horseAuction(ctx);
  EXPECT_EQ(player().cash, 100012.5f);
}

// Ceiling 148000 DM: big raises (20000 x 1..5) while the ceiling is more than
// 100000 DM away, small ones (10000 x 1..5) from there on.
TEST_F(AuctionTest, BiddersRaiseInTwoSizes) {
  struct Case {
    std::string minimumBid;
    std::vector<int> raises;  // x of each declined offer
    float soldFor;
  };
  const std::vector<Case> cases{
      {"", {}, 0},
      {"", {2}, 40000},
      {"", {2, 1}, 60000},
      {"", {2, 1, 3}, 90000},
      {"", {2, 1, 3, 5}, 140000},
      {"48000", {1}, 58000},  // exactly 100000 DM away: a small raise
      {"47999", {1}, 67999},
  };
  for (const Case& cs : cases) {
    newGame(1);
    rnd.add(pick(148, 150));
    for (int i = 2; i <= 10; ++i) rnd.add(0);
    scriptSale(cs.minimumBid);
    for (int x : cs.raises) {
      rnd.add(pick(x - 1, 5));
      answerNo(con);
    }
    answerYes(con);
    anyKey(con);
    anyKey(con);
    horseAuction(ctx);
    SCOPED_TRACE(cs.minimumBid + " after " + std::to_string(cs.raises.size()) + " raises");
    EXPECT_EQ(player().cash, 100000 + cs.soldFor);
    EXPECT_EQ(player().horseCount, 0);
    EXPECT_EQ(rnd.left(), 0u);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

TEST_F(AuctionTest, RaisePastTheCeilingEndsTheSaleAndTheHorseStays) {
  rnd.add(pick(148, 150));
  for (int i = 2; i <= 10; ++i) rnd.add(0);
  scriptSale("");
  for (int x : {2, 1, 3, 5, 1}) {  // 140000 + 10000 passes 148000
    rnd.add(pick(x - 1, 5));
    answerNo(con);
  }
  const GameState before = ctx.state;
  RUN_UNTIL_KEYS_RUN_OUT(horseAuction(ctx));
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(rnd.left(), 0u);
  EXPECT_EQ(con.text(19, 33, 34), "Es bietet kein Interessent weiter.");
  EXPECT_EQ(textLike(20, 33, "Sie müssen Ihr Pferd behalten."), "Sie müssen Ihr Pferd behalten.");
  EXPECT_EQ(textLike(21, 33, "Bitte Taste drücken ..."), "Bitte Taste drücken ...");
  // The four panels were blanked: no money, no name, no days.
  EXPECT_EQ(con.text(5, 2, 27), std::string(27, ' '));
  EXPECT_EQ(con.text(2, 2, 27), std::string(27, ' '));
}

// A horse of a value far beyond any the game gives ("9e30" typed into a
// file by hand): the bidders' ceiling is drawn and the auction ends.
TEST_F(AuctionTest, SaleOfAHorseOfHugeValueEnds) {
  horse(1).value = 9e30f;
  for (int i = 1; i <= 9999; ++i) rnd.add(0);  // ceiling 0
  scriptSale("");
  rnd.add(pick(0, 5));
  answerNo(con);  // 10000 passes the ceiling
  anyKey(con);
  const GameState before = ctx.state;
  horseAuction(ctx);
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(rnd.left(), 0u);
  EXPECT_EQ(con.keysLeft(), 0u);
}

// The three endings that blank the four panels give the property panel back
// with its labels and the cash as it is now and the days left to the race,
// and leave nothing of their message under the next main menu.
TEST_F(AuctionTest, PropertyPanelAndMessagePanelAfterTheBlankingEndings) {
  struct Case {
    const char* what;
    std::function<void()> script;
    std::string cashRow;
  };
  const std::vector<Case> cases{
      {"sold at the minimum bid",
       [&] {
         horse(1).value = 1;
         rnd.add(pick(7, 15));  // ceiling 7000
         scriptSale("7000");
         answerYes(con);
         anyKey(con);
         anyKey(con);
       },
       " BARVERMÖGEN     107,000   "},
      {"no bidder any more",
       [&] {
         horse(1).value = 1;
         rnd.add(pick(7, 15));
         scriptSale("");
         rnd.add(pick(0, 5));  // 10000 passes 7000
         answerNo(con);
         anyKey(con);
       },
       " BARVERMÖGEN     100,000   "},
      {"too little cash",
       [&] {
         player().cash = 10000;
         scriptOfferedHorse(5);
         scriptStep(1, 1, 1);  // 8000, the player 11000
         chooseAcross(con, 1);
         answerYes(con);
         anyKey(con);
       },
       " BARVERMÖGEN      10,000   "},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    newGame(1);
    ctx.week.day = 5;
    drawStatusScreen();
    showDaysLeft(ctx);
    showPlayerValues(ctx);
    cs.script();
    horseAuction(ctx);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(con.text(5, 2, 27), cs.cashRow);
    EXPECT_EQ(con.text(2, 32, 48), "        Noch 2 Tag(e) bis zum Rennen.           ");
    EXPECT_EQ(colours(2, 40), c(7, 4));
    const std::vector<std::string> rows{
        "                           ", " TRAININGSGELÄNDE  0       ", " STALLUNGEN        2       ",
        "                           ", " TRAINER     10            ", "                           ",
        "            WERT   FORM    ", "                           ", " JOCKEY 1    10     5      ",
        " JOCKEY 2     0     0      ", " JOCKEY 3     0     0      "};
    for (int row = 6; row <= 16; ++row) EXPECT_EQ(con.text(row, 2, 27), rows[static_cast<size_t>(row - 6)]) << "row " << row;
    EXPECT_EQ(colours(5, 3), c(14, 1));
    EXPECT_EQ(colours(16, 3), c(14, 1));
    con.type("0");
    mainMenuChoice(ctx);
    EXPECT_EQ(con.text(19, 33, 47), "(1) TRAINING           (5) STALLUNG            ");
    EXPECT_EQ(con.text(22, 33, 47), "(4) TRAININGSGELÄNDE   (0) KEINE AKTION        ");
  }
}

// One bidding step for each stud farm.
TEST_F(AuctionTest, BiddingStepScreen) {
  const std::vector<std::string> farms{"KALLENBROCH", "NEERLINGER MOOS", "PUMPERNICKEL", "SLAUGHTERHOUSE",
                                       "MARVENTA"};
  for (int f = 1; f <= 5; ++f) {
    scriptOfferedHorse(5);
    scriptStep(2, f, 3);  // 5000 + 6000; the player may add 9000
    chooseAcross(con, 1);
    RUN_UNTIL_KEYS_RUN_OUT(horseAuction(ctx));
    const std::string line = "Gestüt " + farms[static_cast<size_t>(f - 1)] + " bietet DM 11000";
    EXPECT_EQ(con.text(19, 33, 47), line + std::string(47 - (line.size() - 1), ' ')) << f;
    EXPECT_EQ(colours(19, 33), c(0, 3));
    EXPECT_EQ(textLike(20, 33, "Um 9000 DM erhöhen?"), "Um 9000 DM erhöhen?");
    EXPECT_EQ(con.text(21, 33, 28), " WERT  FORM  KRA   KON   GES");
    EXPECT_EQ(con.text(22, 33, 27), "   1 I  5 I  55 I  20 I  77");
    EXPECT_EQ(con.text(21, 6, 17), "  JA        NEIN ");
    EXPECT_EQ(colours(21, 6), c(0, 7));
    EXPECT_EQ(rnd.left(), 0u);
    kitReset();
  }
}

// The player's raise decides: at or above the ceiling he has won, also when
// the farm's raise had passed it already.
TEST_F(AuctionTest, WinAtOrAboveTheCeiling) {
  struct Case {
    int opening;
    float price;
  };
  for (const Case& cs : std::vector<Case>{{19, 25000}, {14, 20000}}) {
    newGame(1);
    scriptOfferedHorse(cs.opening);
    scriptStep(1, 1, 1);
    chooseAcross(con, 1);
    answerYes(con);
    anyKey(con);
    con.typeText("renner");
    con.enter();
    anyKey(con);
    horseAuction(ctx);
    SCOPED_TRACE(cs.price);
    EXPECT_EQ(player().cash, 100000 - cs.price);
    ASSERT_EQ(player().horseCount, 2);
    EXPECT_EQ(horse(2).name, padName("RENNER"));
    EXPECT_EQ(horse(2).value, 1);
    EXPECT_EQ(horse(2).strength, 55);
    EXPECT_EQ(horse(2).condition, 20);
    EXPECT_EQ(horse(2).health, 77);
    EXPECT_EQ(horse(2).form, 5);
    EXPECT_EQ(rnd.left(), 0u);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

// Paid after the key: the property panel shows the cash that is left while
// the new horse is named.
TEST_F(AuctionTest, CashAfterThePurchaseIsShown) {
  scriptOfferedHorse(19);
  scriptStep(1, 1, 1);  // 25000
  chooseAcross(con, 1);
  answerYes(con);
  anyKey(con);
  RUN_UNTIL_KEYS_RUN_OUT(horseAuction(ctx));
  EXPECT_EQ(con.text(20, 33, 41), "Name des Pferdes : <                    >");
  EXPECT_EQ(con.text(5, 16, 10), "    75,000");
}

// A shorter raise after a longer one leaves nothing of the longer line.
TEST_F(AuctionTest, RaiseLineAfterALongerOne) {
  scriptOfferedHorse(0);
  scriptStep(1, 1, 5);  // 3000, the player 18000
  scriptStep(1, 1, 1);  // 21000; the player may add 3000
  chooseAcross(con, 1);
  answerYes(con);
  RUN_UNTIL_KEYS_RUN_OUT(horseAuction(ctx));
  EXPECT_EQ(textLike(19, 33, "Gestüt KALLENBROCH bietet DM 21000"), "Gestüt KALLENBROCH bietet DM 21000");
  EXPECT_EQ(con.text(20, 33, 47), "Um 3000 DM erhöhen?                            ");
}

TEST_F(AuctionTest, WinMessage) {
  scriptOfferedHorse(19);
  scriptStep(1, 1, 1);
  chooseAcross(con, 1);
  answerYes(con);
  RUN_UNTIL_KEYS_RUN_OUT(horseAuction(ctx));
  EXPECT_EQ(textLike(19, 33, "Sie haben das Pferd für 25000 DM ersteigert."),
            "Sie haben das Pferd für 25000 DM ersteigert.");
  EXPECT_EQ(con.text(20, 33, 34), "Bitte Taste drücken ...           ");
  EXPECT_EQ(player().cash, 100000);  // paid after the key
}

// Below the ceiling the next step follows; declining a raise ends the
// auction without a horse.
TEST_F(AuctionTest, NextStepAndDeclinedRaise) {
  scriptOfferedHorse(0);
  scriptStep(1, 4, 1);  // 3000, the player 6000
  scriptStep(1, 1, 5);  // 9000
  chooseAcross(con, 1);
  answerYes(con);
  answerNo(con);
  const GameState before = ctx.state;
  horseAuction(ctx);
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(rnd.left(), 0u);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(con.text(19, 33, 47), "Gestüt KALLENBROCH bietet DM 9000" + std::string(14, ' '));
  EXPECT_EQ(textLike(20, 33, "Um 15000 DM erhöhen?"), "Um 15000 DM erhöhen?");
}

// A bid beyond the cash ends the auction; a bid equal to the cash does not.
TEST_F(AuctionTest, CashCheck) {
  player().cash = 10000;
  scriptOfferedHorse(5);
  scriptStep(1, 1, 1);  // 8000, the player 11000
  chooseAcross(con, 1);
  answerYes(con);
  RUN_UNTIL_KEYS_RUN_OUT(horseAuction(ctx));
  EXPECT_EQ(con.text(19, 33, 45), "Soviel Geld haben Sie nicht. Auktion beendet.");
  EXPECT_EQ(player().cash, 10000);
  EXPECT_EQ(player().horseCount, 1);
  EXPECT_EQ(rnd.left(), 0u);
  kitReset();

  player().cash = 11000;
  scriptOfferedHorse(5);
  scriptStep(1, 1, 1);
  scriptStep(1, 2, 1);
  chooseAcross(con, 1);
  answerYes(con);
  answerNo(con);
  horseAuction(ctx);
  EXPECT_EQ(textLike(19, 33, "Gestüt NEERLINGER MOOS bietet DM 14000"), "Gestüt NEERLINGER MOOS bietet DM 14000");
  EXPECT_EQ(player().cash, 11000);
  EXPECT_EQ(player().horseCount, 1);
}

TEST_F(AuctionTest, Refusals) {
  struct Case {
    int item, horses, stables;
    std::string line1, line2;
  };
  const std::vector<Case> cases{
      {1, 10, 10, "Sie haben bereits 10 Pferde im Gestüt.", ""},
      {1, 10, 2, "Sie haben bereits 10 Pferde im Gestüt.", ""},
      {1, 2, 2, "Sie haben kein Platz für ein", "weiteres Pferd."},
      {2, 0, 2, "Sie haben kein Pferd zu versteigern.", ""},
  };
  for (const Case& cs : cases) {
    newGame(1);
    if (cs.horses == 0) {
      player().horseCount = 0;
      horse(1) = Horse{};
    }
    while (player().horseCount < cs.horses) addPlainHorse("RAPPE");
    player().stableUnits = cs.stables;
    chooseAcross(con, cs.item);
    anyKey(con);
    RUN_UNTIL_KEYS_RUN_OUT(horseAuction(ctx));
    SCOPED_TRACE(cs.line1);
    // Back in the auction menu, the refusal's key taken.
    EXPECT_EQ(con.text(19, 33, 20), "Wollen Sie ein Pferd");
    EXPECT_EQ(rnd.used(), 0u);
    kitReset();
    chooseAcross(con, cs.item);
    RUN_UNTIL_KEYS_RUN_OUT(horseAuction(ctx));
    EXPECT_EQ(textLike(19, 33, cs.line1), cs.line1);
    EXPECT_EQ(con.text(20, 33, 20), (cs.line2 + std::string(20, ' ')).substr(0, 20));
    kitReset();
  }
}

TEST_F(AuctionTest, BackLeavesEverything) {
  chooseAcross(con, 3);
  const GameState before = ctx.state;
  horseAuction(ctx);
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(rnd.used(), 0u);
  EXPECT_EQ(con.text(20, 3, 26), std::string(26, ' '));
}

// Name bar, day bar, property panel and message panel are blanked in their
// colours; the horse panel and the prompt panel stay.
TEST_F(AuctionTest, BlankFourPanels) {
  con.printAt(2, 40, 7, 4, "Noch 6 Tag(e) bis zum Rennen.");
  con.printAt(20, 3, 7, 4, "P F E R D E A U K T I O N");
  con.printAt(19, 33, 0, 3, "Wollen Sie ein Pferd");
  const ScreenBuffer before = con.screen();
  repaintPanels(ctx);
  struct Area {
    int fromRow, toRow, fromColumn, toColumn, fg, bg;
  };
  const std::vector<Area> areas{{2, 2, 2, 28, 0, 3}, {2, 2, 32, 79, 7, 4}, {5, 16, 2, 28, 14, 1}, {19, 22, 32, 79, 0, 3}};
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const Area* in = nullptr;
      for (const Area& a : areas)
        if (row >= a.fromRow && row <= a.toRow && col >= a.fromColumn && col <= a.toColumn) in = &a;
      const Cell cell = con.cell(row, col);
      if (in) {
        EXPECT_EQ(cell, (Cell{' ', static_cast<std::uint8_t>(in->fg), static_cast<std::uint8_t>(in->bg)}))
            << row << "," << col;
      } else {
        EXPECT_EQ(cell, before.at(row, col)) << row << "," << col;
      }
    }
}

}  // namespace
}  // namespace korven::testing
