/*
 * These tests call the horse functions directly, without the market menu around them: naming,
 * adding, removing and the price offered in a sale. They compare the player's slots and horse
 * count with expected values, and names in the padded form in which they are stored. Two players
 * take part so that a change in one player's slots can be checked against the other's.
 */
#include <gtest/gtest.h>

#include "common/cp437.h"
#include "support/stable_fixture.h"

namespace korven::testing {
namespace {

class HorsesTest : public StableTest {
 protected:
  void SetUp() override {
    StableTest::SetUp();
    newGame(2);
    drawStatusScreen();
  }
};

// Small letters become capitals, umlauts stay, an empty entry is asked again.
TEST_F(HorsesTest, NamingAHorse) {
  // The new horse stands in slot 2 with an empty name, which nameHorse has to fill.
  addPlainHorse("", 1);
  con.enter();  // empty: asked again
  con.typeText("jäger ß 2");
  con.enter();
  RUN_UNTIL_KEYS_RUN_OUT(nameHorse(ctx, 2));
  EXPECT_EQ(horse(2).name, padName(utf8ToCp437("JäGER ß 2")));
  EXPECT_EQ(con.text(20, 33, 20), "Name des Pferdes : <");
  EXPECT_EQ(con.text(8, 32, 10), "JäGER ß 2 ");
  EXPECT_EQ(con.text(22, 33, 23), "Bitte Taste drücken ...");
  EXPECT_EQ(colours(22, 33), c(0, 3));
}

TEST_F(HorsesTest, NamingForARestartOnlyStoresTheName) {
  con.type("neu");
  con.enter();
  nameHorse(ctx, 1, true);  // no further key: it must not wait
  EXPECT_EQ(horse(1).name, padName("NEU"));
}

TEST_F(HorsesTest, AddingAHorse) {
  con.type("pfeil");
  con.enter();
  // Answers the key wait that follows the naming.
  con.type(" ");
  // The offer holds value, strength, condition and health in this order; form and true form are
  // not part of it and start at 5.
  addHorse(ctx, OfferedHorse{7, 55, 20, 77});
  EXPECT_EQ(player().horseCount, 2);
  Horse expected;
  expected.name = padName("PFEIL");
  expected.value = 7;
  expected.form = 5;
  expected.trueForm = 5;
  expected.strength = 55;
  expected.condition = 20;
  expected.health = 77;
  EXPECT_EQ(horse(2), expected);
}

// Removing slot 1 of three moves the others up; the other player's horses
// stay where they are.
TEST_F(HorsesTest, RemovingAHorseClosesTheGap) {
  addPlainHorse("ZWEI");
  addPlainHorse("DREI").value = 30;
  // A copy, not a reference, so that it keeps the state from before the removals.
  const Horse others = horse(1, 2);
  removeHorse(ctx, 1);
  EXPECT_EQ(player().horseCount, 2);
  EXPECT_EQ(horse(1).name, padName("ZWEI"));
  EXPECT_EQ(horse(2).name, padName("DREI"));
  EXPECT_EQ(horse(2).value, 30);
  EXPECT_EQ(horse(3), Horse{});
  EXPECT_EQ(horse(1, 2), others);
  // Slot 2 is the last one in use here, so nothing has to move up; the next call then empties the
  // stable.
  removeHorse(ctx, 2);
  removeHorse(ctx, 1);
  EXPECT_EQ(player().horseCount, 0);
  EXPECT_EQ(horse(1), Horse{});
}

TEST_F(HorsesTest, SaleOfferRange) {
  horse(1).value = 10;
  horse(1).health = 99;
  EXPECT_EQ(saleBase(ctx, 1), 49500);
  rnd.add({0.0, 0.5, 0.999999});
  // The offer is the base times 0.5 plus the draw, with the fraction cut off: 49500 x 1.499999 =
  // 74249.95 becomes 74249.
  EXPECT_EQ(saleOffer(ctx, 1), 24750);
  EXPECT_EQ(saleOffer(ctx, 1), 49500);
  EXPECT_EQ(saleOffer(ctx, 1), 74249);
}

}  // namespace
}  // namespace korven::testing
