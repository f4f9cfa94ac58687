/*
 * Runs debtCheck against scripted keys and compares cash, possessions, debt status and screen
 * cells with what is expected. Keys are queued before the call, because debtCheck takes them as it
 * reaches its waits. A run either goes to its end through check(), or stops where the keys give
 * out, so that the message still on the screen can be read. Between them the tests cover the
 * warning (status 1), the forced sale after the week's end (status 2) and the restart of a player
 * with nothing left to sell.
 */
#include <gtest/gtest.h>

#include "support/stable_fixture.h"

namespace korven::testing {
namespace {

const std::string enter = keys::plain(keys::enter);
const std::string right = keys::extended(keys::right);

class DebtsTest : public StableTest {
 protected:
  void SetUp() override {
    StableTest::SetUp();
    newGame(2);
    drawStatusScreen();
  }
  // Inside the class this name does not hide the namespace: before :: the compiler looks only for
  // namespaces and types, so keys::extended still works in the tests.
  void keys(std::initializer_list<std::string> ks) {
    for (const std::string& k : ks) con.key(k);
  }
  // Forced-sale menu: ground, stables, horse.
  void chooseGround() { keys({enter}); }
  // The menu opens with the ground highlighted, so the number of right presses is the distance
  // from there: none for the ground, one for the stables, two for the horse.
  void chooseStables() { keys({right, enter}); }
  void chooseHorse() { keys({right, right, enter}); }
  // The unit menu starts on 1, so n units take n - 1 presses of right before enter: units(3) sends
  // right, right, enter. n must be at least 1, as a smaller number would still choose 1.
  void units(int n) {
    for (int i = 1; i < n; ++i) con.key(right);
    con.key(enter);
  }
  void anyKey() { con.type(" "); }
  void check() {
    debtCheck(ctx);
    // A leftover key means that debtCheck waited less often than the test scripted, for example
    // because a message was skipped.
    EXPECT_EQ(con.keysLeft(), 0u);
  }
};

TEST_F(DebtsTest, PositiveCashClearsTheStatusWithoutAMessage) {
  for (int status : {0, 1, 2}) {
    player().debtStatus = status;
    // Half a mark is enough: the test is for cash above 0, not for at least one whole DM.
    player().cash = 0.5f;
    check();  // no key scripted: nothing may wait
    EXPECT_EQ(player().debtStatus, 0);
  }
}

// -1 DM: warned (status 1); the week ends (2); still in debt at the next
// check: the forced sale, here of one ground unit, which clears the debts.
TEST_F(DebtsTest, FromWarningToForcedSale) {
  player().cash = -1;
  player().groundUnits = 1;
  RUN_UNTIL_KEYS_RUN_OUT(debtCheck(ctx));  // stop at the warning to read it
  EXPECT_EQ(con.text(20, 3, 15), "S C H U L D E N");
  EXPECT_EQ(textLike(19, 33, "Wenn Sie in der nächsten Woche noch"), "Wenn Sie in der nächsten Woche noch");
  EXPECT_EQ(textLike(20, 33, "Schulden haben, werden Sie Ihren Besitz"), "Schulden haben, werden Sie Ihren Besitz");
  EXPECT_EQ(textLike(21, 33, "verkaufen müssen!!!"), "verkaufen müssen!!!");
  EXPECT_EQ(textLike(22, 33, "Bitte Taste drücken ..."), "Bitte Taste drücken ...");
  EXPECT_EQ(player().debtStatus, 1);

  // The first call was broken off at its key wait, so debtCheck is called anew and warns again.
  // The status stays at 1, because only endOfWeek moves it on to 2.
  kitReset();
  anyKey();
  check();
  EXPECT_EQ(player().debtStatus, 1);
  endOfWeek(ctx);
  EXPECT_EQ(player().debtStatus, 2);

  chooseGround();
  units(1);
  anyKey();
  check();
  EXPECT_EQ(player().groundUnits, 0);
  // -1 + 125000 for the one unit.
  EXPECT_EQ(player().cash, 124999);
  EXPECT_EQ(player().debtStatus, 0);
}

// A cash of exactly 0 is neither clear of debt nor a new debt: the warning comes and waits for a
// key, but the status stays as it was, 0 or 1.
TEST_F(DebtsTest, ZeroCashWarnsButRecordsNothing) {
  player().cash = 0;
  anyKey();
  check();
  EXPECT_EQ(player().debtStatus, 0);
  player().debtStatus = 1;
  anyKey();
  check();
  EXPECT_EQ(player().debtStatus, 1);
  // With status 2 a cash of 0 still forces a sale.
  player().debtStatus = 2;
  chooseStables();
  units(1);
  anyKey();
  check();
  EXPECT_EQ(player().stableUnits, 1);
  EXPECT_EQ(player().cash, 125000);
}

TEST_F(DebtsTest, ForcedSaleMenuOnTheScreen) {
  player().cash = -10;
  player().debtStatus = 2;
  RUN_UNTIL_KEYS_RUN_OUT(debtCheck(ctx));
  EXPECT_EQ(textLike(19, 33, "Leider sind Sie immer noch verschuldet."), "Leider sind Sie immer noch verschuldet.");
  EXPECT_EQ(textLike(20, 33, "Was möchten Sie verkaufen?"), "Was möchten Sie verkaufen?");
  EXPECT_EQ(textLike(21, 33, " TRAININGSSGELÄNDE "), " TRAININGSSGELÄNDE ");
  // Colours 0 on 7 mark the highlighted entry, 7 on 0 the others.
  EXPECT_EQ(colours(21, 33), c(0, 7));
  EXPECT_EQ(con.text(21, 53, 12), " STALLUNGEN ");
  EXPECT_EQ(colours(21, 53), c(7, 0));
  EXPECT_EQ(con.text(21, 73, 7), " PFERD ");
}

TEST_F(DebtsTest, UnitMenu) {
  player().cash = -1000;
  player().groundUnits = 3;
  player().debtStatus = 2;
  chooseGround();
  RUN_UNTIL_KEYS_RUN_OUT(debtCheck(ctx));
  EXPECT_EQ(textLike(19, 33, "Geben Sie die Größe des Geländes an."), "Geben Sie die Größe des Geländes an.");
  // One entry for each unit owned, four columns apart, so 1 starts at column 33 and 2 at column
  // 37.
  EXPECT_EQ(con.text(20, 33, 12), " 1   2   3  ");
  EXPECT_EQ(colours(20, 33), c(0, 7));
  EXPECT_EQ(colours(20, 37), c(7, 0));
}

// Each unit brings 125000 DM; two units twice that.
TEST_F(DebtsTest, SellingTwoGroundUnits) {
  player().cash = -1000;
  player().groundUnits = 3;
  player().debtStatus = 2;
  chooseGround();
  units(2);
  RUN_UNTIL_KEYS_RUN_OUT(debtCheck(ctx));
  EXPECT_EQ(textLike(19, 33, "Der Verkauf bringt Ihnen DM  250000"), "Der Verkauf bringt Ihnen DM  250000");
  // The keys end at the message of the sale, so units and cash are already changed before its key
  // is pressed.
  EXPECT_EQ(player().groundUnits, 1);
  EXPECT_EQ(player().cash, 249000);
}

TEST_F(DebtsTest, StableSaleThatLeavesNoRoomIsRefused) {
  player().cash = -1000;
  player().stableUnits = 5;
  addPlainHorse("ZWEI");
  addPlainHorse("DREI");
  player().debtStatus = 2;
  chooseStables();
  // Three horses need three units: selling 3 of 5 would leave 2 and is refused with nothing
  // changed, while selling 2 leaves exactly 3 and goes through below.
  units(3);
  RUN_UNTIL_KEYS_RUN_OUT(debtCheck(ctx));
  EXPECT_EQ(con.text(19, 33, 29), "Und wo wollen Sie Ihre Pferde");
  EXPECT_EQ(con.text(20, 33, 13), "unterbringen?");
  EXPECT_EQ(player().stableUnits, 5);
  EXPECT_EQ(player().cash, -1000);

  kitReset();
  anyKey();
  chooseStables();
  units(2);
  anyKey();
  check();
  EXPECT_EQ(player().stableUnits, 3);
  EXPECT_EQ(player().cash, 249000);
}

TEST_F(DebtsTest, NothingOfAKindToSellReturnsToTheMenu) {
  player().cash = -1000;
  player().stableUnits = 0;
  removeHorseSlot(ctx.state, 1, 1);
  player().groundUnits = 1;  // something to sell in the end
  player().debtStatus = 2;
  chooseStables();
  RUN_UNTIL_KEYS_RUN_OUT(debtCheck(ctx));
  EXPECT_EQ(con.text(19, 33, 38), "Sie haben keine Stallung zu verkaufen.");
  kitReset();
  anyKey();
  chooseHorse();
  RUN_UNTIL_KEYS_RUN_OUT(debtCheck(ctx));
  EXPECT_EQ(con.text(19, 33, 34), "Sie haben kein Pferd zu verkaufen.");
  // The stable unit given here replaces the ground as the one thing left to sell. With neither,
  // and no horse, the player would be restarted instead of seeing the menu.
  player().groundUnits = 0;
  player().stableUnits = 1;
  kitReset();
  anyKey();
  chooseGround();
  RUN_UNTIL_KEYS_RUN_OUT(debtCheck(ctx));
  EXPECT_EQ(textLike(19, 33, "Sie haben kein Gelände zu verkaufen."), "Sie haben kein Gelände zu verkaufen.");
}

// A horse goes for the market's offer; one offer may be declined.
TEST_F(DebtsTest, SellingAHorseAfterDecliningAnOffer) {
  player().cash = -10000;
  addPlainHorse("ZWEI").value = 20;  // saleBase 50 * 20 * 99 = 99000
  player().debtStatus = 2;
  // One draw for each offer, which is half the base plus the draw times the base: 49500 for 0.0,
  // then 99000 for 0.5.
  rnd.add({0.0, 0.5});
  chooseHorse();
  keys({keys::extended(keys::down), enter});  // the second horse
  keys({right, enter});                       // NEIN to 99000 / 2
  chooseHorse();
  keys({keys::extended(keys::down), enter});
  keys({enter});  // JA to 99000 / 2 + 0.5 * 99000
  RUN_UNTIL_KEYS_RUN_OUT(debtCheck(ctx));
  // -10000 + 99000, the second offer; the declined one has changed nothing.
  EXPECT_EQ(player().cash, 89000);
  EXPECT_EQ(player().horseCount, 1);
  EXPECT_EQ(horse(1).name, padName("BLITZ"));
  EXPECT_EQ(horse(2), Horse{});
  EXPECT_EQ(con.text(22, 33, 20), "Bitte Taste drücken.");
  // The sold horse's row in the horse list is wiped as well as its slot.
  EXPECT_EQ(con.text(8, 32, 47), std::string(47, ' '));
  kitReset();
  anyKey();
  ctx.kit.waitKey();
}

TEST_F(DebtsTest, OfferTextOfAHorse) {
  player().cash = -10000;
  player().debtStatus = 2;
  rnd.add(0.0);  // 50 * 10 * 99 / 2 = 24750
  chooseHorse();
  keys({enter});
  RUN_UNTIL_KEYS_RUN_OUT(debtCheck(ctx));
  EXPECT_EQ(textLike(19, 33, "Man bietet Ihnen DM  24750 für das Pferd."), "Man bietet Ihnen DM  24750 für das Pferd.");
  EXPECT_EQ(con.text(20, 33, 14), "Nehmen Sie an?");
  EXPECT_EQ(con.text(21, 6, 6), "  JA  ");
  EXPECT_EQ(con.text(21, 17, 6), " NEIN ");
}

// While the cash is not positive the forced-sale menu comes straight back.
TEST_F(DebtsTest, ForcedSaleRepeatsUntilTheCashIsPositive) {
  // One unit is not enough: -200000 + 125000 = -75000 brings the menu back, and the second sale
  // ends at 50000.
  player().cash = -200000;
  player().groundUnits = 1;
  player().debtStatus = 2;
  chooseGround();
  units(1);
  anyKey();
  chooseStables();
  units(1);
  anyKey();
  check();
  EXPECT_EQ(player().cash, 50000);
  EXPECT_EQ(player().groundUnits, 0);
  EXPECT_EQ(player().stableUnits, 1);
  EXPECT_EQ(player().debtStatus, 0);
}

TEST_F(DebtsTest, RestartOfAHopelesslyIndebtedPlayer) {
  player().cash = -5000;
  removeHorseSlot(ctx.state, 1, 1);
  player().stableUnits = 0;
  // A trainer and jockeys are not things to sell, so this player still counts as having nothing.
  // The restart must bring them down to the starting values too.
  player().trainerValue = 40;
  player().jockeyCount = 3;
  jockey(1) = Jockey{50, 7, 8, 0};
  jockey(2) = Jockey{60, 7, 8, 0};
  jockey(3) = Jockey{70, 7, 8, 0};
  player().debtStatus = 1;
  // A copy, to show that the restart leaves the other player untouched.
  const Player other = player(2);
  anyKey();
  con.typeText("neuer mut");
  con.enter();
  anyKey();
  check();
  const Player& pl = player();
  EXPECT_EQ(pl.cash, 100000);
  EXPECT_EQ(pl.horseCount, 1);
  EXPECT_EQ(pl.stableUnits, 2);
  EXPECT_EQ(pl.groundUnits, 0);
  EXPECT_EQ(pl.trainerValue, 10);
  EXPECT_EQ(pl.jockeyCount, 1);
  EXPECT_EQ(pl.debtStatus, 0);
  Horse expected;
  expected.name = padName("NEUER MUT");
  expected.value = 1;
  expected.form = 5;
  expected.trueForm = 5;
  expected.strength = 50;
  expected.condition = 25;
  expected.health = 100;
  EXPECT_EQ(horse(1), expected);
  EXPECT_EQ(jockey(1), (Jockey{10, 5, 5, 0}));
  EXPECT_EQ(jockey(2), Jockey{});
  EXPECT_EQ(jockey(3), Jockey{});
  EXPECT_EQ(player(2), other);
  EXPECT_EQ(con.text(5, 16, 10), "   100,000");
}

// The name field of the new horse is gone once its key is pressed: the
// next player's main menu shows nothing of it.
TEST_F(DebtsTest, NextMainMenuAfterTheRestart) {
  player().cash = -5000;
  removeHorseSlot(ctx.state, 1, 1);
  player().stableUnits = 0;
  anyKey();
  con.typeText("neuer mut");
  con.enter();
  anyKey();
  check();
  endOfTurn(ctx);
  ctx.week.currentPlayer = 2;
  // Choice 0 lets mainMenuChoice return once the menu is drawn.
  con.type("0");
  mainMenuChoice(ctx);
  // The blanks at the end of each text count, since remains of the name field could stand there.
  EXPECT_EQ(con.text(19, 33, 47), "(1) TRAINING           (5) STALLUNG            ");
  EXPECT_EQ(con.text(20, 33, 47), "(2) JOCKEY             (6) WEIDE               ");
  EXPECT_EQ(con.text(21, 33, 47), "(3) TRAINER            (7) TIERARZT            ");
}

// Below 0 with nothing to sell, the restart comes at once, even at status 0 and without a warning
// first.
TEST_F(DebtsTest, RestartMessage) {
  player().cash = -1;
  removeHorseSlot(ctx.state, 1, 1);
  player().stableUnits = 0;
  RUN_UNTIL_KEYS_RUN_OUT(debtCheck(ctx));
  EXPECT_EQ(con.text(19, 33, 34), "Sie sind hoffnungslos verschuldet.");
  EXPECT_EQ(con.text(20, 33, 36), "Um Ihnen eine Chance zu geben fangen");
  EXPECT_EQ(con.text(21, 33, 37), "Sie wieder mit den Ausgangswerten an.");
}

// Cash 0 in forced sale with nothing left: not trapped, restarted.
TEST_F(DebtsTest, ZeroCashWithNothingToSellRestarts) {
  player().cash = 0;
  removeHorseSlot(ctx.state, 1, 1);
  player().stableUnits = 0;
  player().debtStatus = 2;
  anyKey();
  con.type("X");
  con.enter();
  anyKey();
  check();
  EXPECT_EQ(player().cash, 100000);
  EXPECT_EQ(player().horseCount, 1);
  EXPECT_EQ(horse(1).name, padName("X"));
  // With status 0 or 1 the same player is only warned.
  player() = Player{};
  player().debtStatus = 1;
  anyKey();
  check();
  EXPECT_EQ(player().cash, 0);
  EXPECT_EQ(player().horseCount, 0);
}

}  // namespace
}  // namespace korven::testing
