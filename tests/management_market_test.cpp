#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/menu_keys.h"
#include "support/stable_fixture.h"

namespace korven::testing {
namespace {

constexpr double rMax = 1 - 1e-9;  // the largest draw the tests use

class MarketTest : public StableTest {
 protected:
  void SetUp() override {
    StableTest::SetUp();
    newGame(2);
    drawStatusScreen();
  }
  // The offered horse of value 7, strength 55, condition 20, health 77.
  void scriptOfferedHorse() { rnd.add({pick(6, 30), pick(54, 100), pick(19, 50), pick(27, 50)}); }
};

TEST_F(MarketTest, MenuScreen) {
  RUN_UNTIL_KEYS_RUN_OUT(horseMarket(ctx));
  EXPECT_EQ(con.text(20, 3, 21), "P F E R D E M A R K T");
  EXPECT_EQ(colours(20, 3), c(7, 4));
  EXPECT_EQ(con.text(19, 33, 21), "Wollen Sie ein Pferd ");
  // The menu items stand at columns 33, 48 and 63 over the printed line.
  EXPECT_EQ(con.text(21, 33, 37), "  KAUFEN        VERKAUFEN      ZURÜCK");
  EXPECT_EQ(colours(21, 33), c(0, 7));
  EXPECT_EQ(colours(21, 49), c(7, 0));
  EXPECT_EQ(colours(21, 63), c(7, 0));
}

TEST_F(MarketTest, OfferedHorseDrawsAtTheirEnds) {
  rnd.add({0, 0, 0, 0});
  OfferedHorse low = drawOfferedHorse(ctx);
  EXPECT_EQ(low.value, 1);
  EXPECT_EQ(low.strength, 1);
  EXPECT_EQ(low.condition, 1);
  EXPECT_EQ(low.health, 50);
  rnd.add({rMax, rMax, rMax, rMax});
  OfferedHorse high = drawOfferedHorse(ctx);
  EXPECT_EQ(high.value, 30);
  EXPECT_EQ(high.strength, 100);
  EXPECT_EQ(high.condition, 50);
  EXPECT_EQ(high.health, 99);
  EXPECT_EQ(rnd.left(), 0u);
}

// Between half and one and a half times value x 20000 DM, the top excluded.
TEST_F(MarketTest, PurchasePriceRange) {
  struct Case {
    float value;
    double r;
    float price;
  };
  const std::vector<Case> cases{
      {1, 0, 10000}, {1, rMax, 29999}, {30, 0, 300000}, {30, rMax, 899999}, {7, 0.25, 105000}};
  for (const Case& cs : cases) {
    rnd.add(cs.r);
    EXPECT_EQ(purchasePrice(ctx, OfferedHorse{cs.value, 1, 1, 50}), cs.price) << cs.value << " " << cs.r;
  }
}

// The offer line: price, value, strength, condition, health, and the form
// always 5.
TEST_F(MarketTest, OfferLineScreen) {
  scriptOfferedHorse();
  rnd.add(0.25);  // price 70000 + 0.25 x 140000
  chooseAcross(con, 1);
  RUN_UNTIL_KEYS_RUN_OUT(horseMarket(ctx));
  EXPECT_EQ(textLike(19, 33, "   Möchten Sie das Pferd kaufen?"), "   Möchten Sie das Pferd kaufen?");
  EXPECT_EQ(con.text(21, 33, 34), "   PREIS   WERT FORM  KRA  KON GES");
  EXPECT_EQ(con.text(22, 33, 34), "   105000 I   7 I 5 I  55 I 20I 77");
  EXPECT_EQ(con.text(21, 6, 17), "  JA        NEIN ");
  EXPECT_EQ(colours(21, 6), c(0, 7));
  EXPECT_EQ(rnd.left(), 0u);
}

// The cash is not asked: a purchase from 0 DM leaves debts for the debt check.
TEST_F(MarketTest, BuyingAddsTheNamedHorseAndMayLeaveDebts) {
  player().cash = 0;
  scriptOfferedHorse();
  rnd.add(0.25);
  chooseAcross(con, 1);
  answerYes(con);
  con.typeText("pfeil");
  con.enter();
  anyKey(con);
  horseMarket(ctx);
  EXPECT_EQ(player().cash, -105000);
  ASSERT_EQ(player().horseCount, 2);
  Horse expected;
  expected.name = padName("PFEIL");
  expected.value = 7;
  expected.form = 5;
  expected.trueForm = 5;
  expected.strength = 55;
  expected.condition = 20;
  expected.health = 77;
  EXPECT_EQ(horse(2), expected);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(rnd.left(), 0u);
}

TEST_F(MarketTest, DecliningThePurchaseChangesNothing) {
  scriptOfferedHorse();
  rnd.add(0.25);
  chooseAcross(con, 1);
  answerNo(con);
  const GameState before = ctx.state;
  horseMarket(ctx);
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(con.text(19, 33, 47), std::string(47, ' '));
}

// Ten horses are refused first, then a full stable; no horse is drawn.
TEST_F(MarketTest, PurchaseRefusals) {
  struct Case {
    int horses;
    int stables;
    std::string line1, line2;
  };
  const std::vector<Case> cases{
      {10, 10, "Sie haben bereits 10 Pferde im Gestüt.", ""},
      {10, 2, "Sie haben bereits 10 Pferde im Gestüt.", ""},
      {2, 2, "Sie haben kein Platz für ein", "weiteres Pferd."},
      {3, 2, "Sie haben kein Platz für ein", "weiteres Pferd."},
  };
  for (const Case& cs : cases) {
    newGame(2);
    while (player().horseCount < cs.horses) addPlainHorse("RAPPE");
    player().stableUnits = cs.stables;
    chooseAcross(con, 1);
    RUN_UNTIL_KEYS_RUN_OUT(horseMarket(ctx));
    EXPECT_EQ(textLike(19, 33, cs.line1), cs.line1) << cs.horses << "/" << cs.stables;
    EXPECT_EQ(con.text(20, 33, 20), (cs.line2 + std::string(20, ' ')).substr(0, 20));
    EXPECT_EQ(rnd.used(), 0u);
    kitReset();
  }
}

// After a refusal the market menu comes back.
TEST_F(MarketTest, RefusalReturnsToTheMenu) {
  player().stableUnits = 1;
  chooseAcross(con, 1);
  anyKey(con);
  chooseAcross(con, 3);
  const GameState before = ctx.state;
  horseMarket(ctx);
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(rnd.used(), 0u);
}

TEST_F(MarketTest, NothingToSell) {
  player().horseCount = 0;
  horse(1) = Horse{};
  chooseAcross(con, 2);
  RUN_UNTIL_KEYS_RUN_OUT(horseMarket(ctx));
  EXPECT_EQ(con.text(19, 33, 34), "Sie haben kein Pferd zu verkaufen.");
  EXPECT_EQ(rnd.used(), 0u);
}

// A value-10, health-99 horse: base 49500 DM, offers from 24750 up to (not
// including) 74250 DM.
TEST_F(MarketTest, SaleOfferLine) {
  const std::vector<std::pair<double, std::string>> cases{
      {0, "24750"}, {0.5, "49500"}, {rMax, "74249"}};
  EXPECT_EQ(saleBase(ctx, 1), 49500);
  for (const auto& [r, offer] : cases) {
    rnd.add(r);
    chooseAcross(con, 2);
    chooseDown(con, 1);
    RUN_UNTIL_KEYS_RUN_OUT(horseMarket(ctx));
    const std::string line = "Man bietet Ihnen DM  " + offer + " für das Pferd.";
    EXPECT_EQ(textLike(19, 33, line), line);
    EXPECT_EQ(con.text(20, 33, 15), "Nehmen Sie an? ");
    kitReset();
  }
  EXPECT_EQ(rnd.left(), 0u);
}

// Selling closes the gap in the player's own slots only.
TEST_F(MarketTest, SellingRemovesTheHorseAndClosesTheGap) {
  struct Case {
    int horses;
    int slot;
  };
  const std::vector<Case> cases{{3, 1}, {1, 1}, {3, 3}, {10, 1}, {10, 10}};
  for (const Case& cs : cases) {
    newGame(2);
    std::vector<std::string> names{padName("BLITZ")};
    for (int k = 2; k <= cs.horses; ++k) names.push_back(addPlainHorse("PFERD " + std::to_string(k)).name);
    for (int k = 2; k <= 10; ++k) addPlainHorse("GAST " + std::to_string(k), 2);
    const GameState before = ctx.state;
    rnd.add(0.5);
    chooseAcross(con, 2);
    chooseDown(con, cs.slot);
    answerYes(con);
    anyKey(con);
    horseMarket(ctx);
    SCOPED_TRACE(std::to_string(cs.horses) + " horses, slot " + std::to_string(cs.slot));
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(player().cash, 100000 + 49500);
    ASSERT_EQ(player().horseCount, cs.horses - 1);
    names.erase(names.begin() + (cs.slot - 1));
    for (int k = 1; k < cs.horses; ++k) EXPECT_EQ(horse(k).name, names[static_cast<size_t>(k - 1)]);
    for (int k = cs.horses; k <= 10; ++k) EXPECT_EQ(horse(k), Horse{}) << k;
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(horse(k, 2), before.horse(2, k)) << k;
    EXPECT_EQ(player(2), before.player(2));
    // The list on screen no longer shows the sold horse.
    EXPECT_EQ(con.text(cs.horses + 6, 32, 10), std::string(10, ' '));
  }
}

// The market's prompt after a sale stands on the panel's second line, over
// the question (the forced sale has its own on the fourth).
TEST_F(MarketTest, AfterTheSaleThePromptStandsOnTheSecondLine) {
  rnd.add(0.5);
  chooseAcross(con, 2);
  chooseDown(con, 1);
  answerYes(con);
  RUN_UNTIL_KEYS_RUN_OUT(horseMarket(ctx));
  EXPECT_EQ(con.text(20, 3, 26), "P F E R D E M A R K T     ");
  EXPECT_EQ(textLike(19, 33, "Man bietet Ihnen DM  49500 für das Pferd."), "Man bietet Ihnen DM  49500 für das Pferd.");
  EXPECT_EQ(textLike(20, 33, "Bitte Taste drücken ...  "), "Bitte Taste drücken ...  ");
  EXPECT_EQ(colours(20, 33), c(0, 3));
  for (int row = 21; row <= 22; ++row) EXPECT_EQ(con.text(row, 33, 47), std::string(47, ' ')) << row;
  kitReset();
}

TEST_F(MarketTest, DecliningTheOfferKeepsTheHorse) {
  rnd.add(0.5);
  chooseAcross(con, 2);
  chooseDown(con, 1);
  answerNo(con);
  const GameState before = ctx.state;
  horseMarket(ctx);
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(con.keysLeft(), 0u);
}

}  // namespace
}  // namespace korven::testing
