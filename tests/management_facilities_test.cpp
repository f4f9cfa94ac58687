/*
 * Each test queues keys and random draws first, then runs one action on the ground, the stables,
 * the vet or the pasture, and compares the screen and the game state with fixed values. An action
 * inside RUN_UNTIL_KEYS_RUN_OUT is left at the key wait where the script ends, so its last screen
 * can still be read. An action called directly has to return by itself, and the check on keysLeft
 * then shows that it took exactly the queued keys. State and screen are shared through the
 * fixture, so tests with several runs call kitReset or newGame between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/menu_keys.h"
#include "support/stable_fixture.h"

namespace korven::testing {
namespace {

class FacilitiesTest : public StableTest {
 protected:
  void SetUp() override {
    StableTest::SetUp();
    // Several tests use the start values without setting them: 100000 DM and one horse in slot 1,
    // so the first addPlainHorse lands in slot 2.
    newGame(1);
    drawStatusScreen();
  }
  // Clears the slot as well as the count, so that no horse data is left behind a count of 0.
  void noHorses() {
    player().horseCount = 0;
    horse(1) = Horse{};
  }
};

// Ground and stables: 1 or 2 units up to 10, refused only with a negative
// cash; the price may leave debts.
TEST_F(FacilitiesTest, Extensions) {
  struct Case {
    bool stables;
    int units;
    float cash;
    int choice;  // 0: no menu is shown
    int unitsAfter;
    float cashAfter;
    std::string line1, line2;
  };
  const std::string bigger = "vergrößert werden.";
  const std::string debt2 = "schuldung zur Zeit nicht vergrößert werden.";
  const std::string ok = "";
  // A unit costs 500000 DM: 9 + 1 units from 100000 DM leave -400000, and 0 + 2 from 0 DM leave
  // -1000000. Choosing 2 at 9 units is refused after the menu, while 10 units are refused without
  // one. The row with 10 stable units and -1 DM fixes the order of the checks: the size limit is
  // reported before the debts.
  const std::vector<Case> cases{
      {false, 9, 100000, 2, 9, 100000, "Ihr Trainingsgelände kann nicht mehr", bigger},
      {false, 9, 100000, 1, 10, -400000, ok, ok},
      {false, 10, 100000, 0, 10, 100000, "Ihr Trainingsgelände kann nicht mehr", bigger},
      {false, 0, 0, 2, 2, -1000000, ok, ok},
      {false, 0, -1, 0, 0, -1, "Ihr Trainingsgelände kann wegen Über-", debt2},
      {true, 9, 100000, 2, 9, 100000, "Ihre Stallungen können nicht mehr", bigger},
      {true, 8, 100000, 2, 10, -900000, ok, ok},
      {true, 10, -1, 0, 10, -1, "Ihre Stallungen können nicht mehr", bigger},
      {true, 2, 0, 1, 3, -500000, ok, ok},
      {true, 2, -0.5f, 0, 2, -0.5f, "Ihre Stallungen können wegen Über-", debt2},
  };
  for (const Case& cs : cases) {
    newGame(1);
    // A reference into the live game, taken after newGame, so the check after the run sees what
    // the extension stored.
    int& units = cs.stables ? player().stableUnits : player().groundUnits;
    units = cs.units;
    player().cash = cs.cash;
    if (cs.choice > 0) chooseAcross(con, cs.choice);
    // Every way ends in a key wait, after all changes are made.
    RUN_UNTIL_KEYS_RUN_OUT(cs.stables ? extendStables(ctx) : extendGround(ctx));
    SCOPED_TRACE(std::string(cs.stables ? "stables " : "ground ") + std::to_string(cs.units) + " + " +
                 std::to_string(cs.choice));
    EXPECT_EQ(units, cs.unitsAfter);
    EXPECT_EQ(player().cash, cs.cashAfter);
    // An empty line1 marks a granted extension. The new number must then also stand on the status
    // screen, right-aligned in two columns: 3 units read " 3", 10 read "10".
    if (cs.line1.empty()) {
      EXPECT_EQ(textLike(22, 33, "Bitte Taste drücken."), "Bitte Taste drücken.");
      EXPECT_EQ(con.text(cs.stables ? 8 : 7, 20, 2), (cs.unitsAfter < 10 ? " " : "") + std::to_string(cs.unitsAfter));
    } else {
      EXPECT_EQ(textLike(19, 33, cs.line1), cs.line1);
      EXPECT_EQ(textLike(20, 33, cs.line2), cs.line2);
    }
    kitReset();
  }
}

TEST_F(FacilitiesTest, ExtensionQuestionAndNoExtension) {
  struct Case {
    std::function<void(ManagementContext&)> action;
    std::string title, line1;
  };
  const std::vector<Case> cases{
      {extendGround, "  TRAININGSGELÄNDE", "Um wieviele Einheiten soll das Gelände"},
      {extendStables, "  S T A L L U N G", "Um wieviele Einheiten sollen die Stallungen"},
  };
  for (const Case& cs : cases) {
    // No key is queued, so the run stops with the question and its menu still on screen.
    RUN_UNTIL_KEYS_RUN_OUT(cs.action(ctx));
    EXPECT_EQ(textLike(20, 3, cs.title), cs.title);
    EXPECT_EQ(textLike(19, 33, cs.line1), cs.line1);
    EXPECT_EQ(textLike(20, 33, "vergrößert werden?"), "vergrößert werden?");
    EXPECT_EQ(con.text(22, 33, 11), " 1   2   0 ");
    EXPECT_EQ(colours(22, 33), c(0, 7));
    kitReset();

    const GameState before = ctx.state;
    // The third item is 0 units. The action must then return without a further key wait and leave
    // the whole state equal to the copy.
    chooseAcross(con, 3);
    cs.action(ctx);
    EXPECT_EQ(ctx.state, before);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

// Health gains 1..10 per horse, also on pasture, never above 99; 5000 DM a
// horse, whatever the cash.
TEST_F(FacilitiesTest, Vet) {
  player().cash = 10000;
  horse(1).health = 95;
  addPlainHorse("ZWEI").health = 50;
  Horse& third = addPlainHorse("DREI");
  third.health = 99;
  third.pastureDays = 3;
  // One draw per horse in slot order, used up even for the horse already at 99. The draw 0 gives
  // the smallest gain, 50 to 51; the gains of the other two are cut at 99.
  rnd.add({0.9, 0, 0.5});
  // Drawn before the treatment, so the new health read from the list below can only come from
  // callVet drawing it again.
  showHorseList(ctx);
  RUN_UNTIL_KEYS_RUN_OUT(callVet(ctx));
  // The horse list shows the health after the treatment.
  EXPECT_EQ(con.text(7, 32, 47), "BLITZ       0I 10I  5 I 50I 25I 0I 0I 0I 99I 0 ");
  EXPECT_EQ(con.text(8, 32, 47), "ZWEI        0I 10I  5 I 50I 25I 0I 0I 0I 51I 0 ");
  EXPECT_EQ(con.text(9, 32, 47), "DREI        0I 10I  5 I 50I 25I 0I 0I 0I 99I 3 ");
  EXPECT_EQ(horse(1).health, 99);
  EXPECT_EQ(horse(2).health, 51);
  EXPECT_EQ(horse(3).health, 99);
  // Three horses cost 3 x 5000 = 15000 DM, so 10000 DM become -5000; the treatment is not refused
  // for lack of cash.
  EXPECT_EQ(player().cash, -5000);
  EXPECT_EQ(rnd.left(), 0u);
  EXPECT_EQ(con.text(20, 3, 17), "  T I E R A R Z T");
  EXPECT_EQ(con.text(19, 33, 45), "Die Behandlung der Tiere kostet Sie DM  15000");
  EXPECT_EQ(textLike(20, 33, "Bitte Taste drücken ..."), "Bitte Taste drücken ...");
  EXPECT_EQ(con.text(5, 16, 10), "    -5,000");
}

TEST_F(FacilitiesTest, VetWithoutHorses) {
  noHorses();
  RUN_UNTIL_KEYS_RUN_OUT(callVet(ctx));
  EXPECT_EQ(con.text(19, 33, 32), "Sie haben zur Zeit keine Pferde.");
  EXPECT_EQ(player().cash, 100000);
  EXPECT_EQ(rnd.used(), 0u);
}

TEST_F(FacilitiesTest, PastureRefusals) {
  struct Case {
    bool horses;
    std::string line1;
  };
  for (const Case& cs : std::vector<Case>{{false, "Sie besitzen leider kein Pferd."},
                                          {true, "Alle Pferde sind bereits auf der Weide."}}) {
    newGame(1);
    if (cs.horses) {
      // 1 and 9 are the two ends of the days that can be chosen; both must count as being on
      // pasture.
      horse(1).pastureDays = 1;
      addPlainHorse("ZWEI").pastureDays = 9;
    } else {
      noHorses();
    }
    RUN_UNTIL_KEYS_RUN_OUT(sendToPasture(ctx));
    EXPECT_EQ(textLike(19, 33, cs.line1), cs.line1);
    EXPECT_EQ(textLike(20, 33, "Bitte Taste drücken ..."), "Bitte Taste drücken ...");
    kitReset();
  }
}

// A horse already on pasture is refused and the pick is asked again.
TEST_F(FacilitiesTest, PastureAfterARefusedPick) {
  horse(1).pastureDays = 2;
  addPlainHorse("ZWEI");
  // The same start is run three times, each script going further: to the refusal, to the question
  // for the days, and to the end. This works because the first two runs stop before any days are
  // stored.
  chooseDown(con, 1);
  RUN_UNTIL_KEYS_RUN_OUT(sendToPasture(ctx));
  EXPECT_EQ(con.text(19, 33, 36), "Das Pferd steht schon auf der Weide.");
  kitReset();

  chooseDown(con, 1);
  anyKey(con);
  chooseDown(con, 2);
  RUN_UNTIL_KEYS_RUN_OUT(sendToPasture(ctx));
  EXPECT_EQ(con.text(19, 33, 39), "Geben Sie bitte die Anzahl der Tage an.");
  std::string days;
  // Each day takes four columns, so the nine items fill the 36 columns read here.
  for (int d = 1; d <= 9; ++d) days += " " + std::to_string(d) + "  ";
  EXPECT_EQ(con.text(22, 33, 36), days);
  kitReset();

  chooseDown(con, 1);
  anyKey(con);
  chooseDown(con, 2);
  con.key(keys::extended(keys::left));  // from day 1 round to day 9
  con.enter();
  RUN_UNTIL_KEYS_RUN_OUT(sendToPasture(ctx));
  EXPECT_EQ(horse(1).pastureDays, 2);
  EXPECT_EQ(horse(2).pastureDays, 9);
  EXPECT_EQ(textLike(21, 33, "Bitte Taste drücken."), "Bitte Taste drücken.");
  // The horse list shows the days under WEI.
  EXPECT_EQ(con.text(8, 76, 3), " 9 ");
  EXPECT_EQ(rnd.used(), 0u);
}

TEST_F(FacilitiesTest, PastureForOneDay) {
  chooseDown(con, 1);
  chooseAcross(con, 1);
  anyKey(con);
  sendToPasture(ctx);
  EXPECT_EQ(horse(1).pastureDays, 1);
  // Pasture costs nothing at the moment the horse is sent there.
  EXPECT_EQ(player().cash, 100000);
  EXPECT_EQ(con.keysLeft(), 0u);
}

}  // namespace
}  // namespace korven::testing
