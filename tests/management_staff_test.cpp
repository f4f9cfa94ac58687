/*
 * Tests the screens on which jockeys are hired and dismissed and the trainer is replaced. A test
 * queues keys and random draws first and then calls jockeyAction or trainerAction, which consume
 * both as they run. To check a screen, the script is cut short so that the run stops at the text
 * of interest. To check an outcome, the script is complete, and the game state and the leftover
 * keys or draws are compared. kitReset separates two runs within one test; jockeys set before it
 * are still employed afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/menu_keys.h"
#include "support/stable_fixture.h"

namespace korven::testing {
namespace {

constexpr double availableDraw = 0.5;  // floor(r x 3) = 1: someone is free
constexpr double nobodyDraw = 0.1;     // floor(r x 3) = 0

// Starts from a two-player game with the status screen already drawn, because some tests read its
// jockey rows after an action. A new game gives player 1 a single jockey, so a hire lands in slot
// 2, and a dismissal needs setJockeys first.
class StaffTest : public StableTest {
 protected:
  void SetUp() override {
    StableTest::SetUp();
    newGame(2);
    drawStatusScreen();
  }
  void setJockeys(const std::vector<Jockey>& js) {
    player().jockeyCount = static_cast<int>(js.size());
    // Slots behind the list are emptied too, so no jockey from the new game or an earlier case
    // stays behind the count. With two jockeys, slot 3 becomes Jockey{}.
    for (int j = 1; j <= 3; ++j) jockey(j) = j <= static_cast<int>(js.size()) ? js[static_cast<size_t>(j - 1)] : Jockey{};
  }
};

// The first number is the value, the second the shown form and the third the true form. The three
// values differ, so a mix-up of slots shows both in the severance and in the records that remain.
const Jockey jockeyA{12, 4, 6, 0};
const Jockey jockeyB{7, 2, 3, 0};
const Jockey jockeyC{20, 9, 9, 0};

TEST_F(StaffTest, HiringAJockey) {
  // The first draw decides whether someone is free, the second gives the value: 11 out of 25
  // appears as 12, one more than was drawn.
  rnd.add({availableDraw, pick(11, 25)});
  chooseAcross(con, 1);
  RUN_UNTIL_KEYS_RUN_OUT(jockeyAction(ctx));
  EXPECT_EQ(con.text(19, 33, 34), "Der Jockey hat einen Wert von  12 ");
  EXPECT_EQ(con.text(20, 33, 28), "Wollen Sie ihn verpflichten?");
  kitReset();

  // The third draw is needed only once the offer is accepted. It becomes the true form exactly as
  // drawn: 7 out of 10 gives 7, not 8.
  rnd.add({availableDraw, pick(11, 25), pick(7, 10)});
  chooseAcross(con, 1);
  answerYes(con);
  anyKey(con);
  jockeyAction(ctx);
  EXPECT_EQ(player().jockeyCount, 2);
  // The shown form stays 0 until a form training.
  EXPECT_EQ(jockey(2), (Jockey{12, 0, 7, 0}));
  // Row 15 belongs to slot 2 (slot 1 is on row 14): value 12, shown form 0.
  EXPECT_EQ(con.text(15, 14, 9), " 12     0");
  EXPECT_EQ(rnd.left(), 0u);
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(StaffTest, HiringDeclinedOrNobodyFree) {
  // Comparing the whole state also catches a change to the cash or to the other player.
  const GameState before = ctx.state;
  rnd.add({availableDraw, pick(11, 25)});
  chooseAcross(con, 1);
  answerNo(con);
  jockeyAction(ctx);
  EXPECT_EQ(ctx.state, before);

  // With nobody free no value is drawn, so this single number has to be enough.
  rnd.add(nobodyDraw);
  chooseAcross(con, 1);
  RUN_UNTIL_KEYS_RUN_OUT(jockeyAction(ctx));
  EXPECT_EQ(con.text(19, 33, 30), "Zur Zeit ist kein Jockey frei.");
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(rnd.left(), 0u);
}

// Three jockeys: refused before anything is drawn, back to the jockey menu.
TEST_F(StaffTest, HiringRefusedWithThreeJockeys) {
  setJockeys({jockeyA, jockeyB, jockeyC});
  chooseAcross(con, 1);
  RUN_UNTIL_KEYS_RUN_OUT(jockeyAction(ctx));
  EXPECT_EQ(con.text(19, 33, 36), "Sie haben bereits drei Jockeys unter");
  EXPECT_EQ(con.text(20, 33, 8), "Vertrag.");
  EXPECT_EQ(rnd.used(), 0u);
  kitReset();

  chooseAcross(con, 1);
  anyKey(con);
  // The third entry leaves the menu, which is how the script gets out after the refusal.
  chooseAcross(con, 3);
  const GameState before = ctx.state;
  jockeyAction(ctx);
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(rnd.used(), 0u);
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(StaffTest, LastJockeyCannotBeDismissed) {
  chooseAcross(con, 2);
  RUN_UNTIL_KEYS_RUN_OUT(jockeyAction(ctx));
  EXPECT_EQ(con.text(19, 33, 32), "Sie haben nur noch einen Jockey.");
  kitReset();

  chooseAcross(con, 2);
  anyKey(con);
  chooseAcross(con, 3);  // the jockey menu again
  const GameState before = ctx.state;
  jockeyAction(ctx);
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(con.keysLeft(), 0u);
}

// The severance is value x 1000 DM and is not checked against the cash; the
// jockeys behind the dismissed one move up.
TEST_F(StaffTest, Dismissal) {
  struct Case {
    std::vector<Jockey> before;
    int slot;
    std::vector<Jockey> after;
    float severance;
  };
  const std::vector<Case> cases{
      {{jockeyA, jockeyB}, 1, {jockeyB}, 12000},
      {{jockeyA, jockeyB}, 2, {jockeyA}, 7000},
      {{jockeyA, jockeyB, jockeyC}, 1, {jockeyB, jockeyC}, 12000},
      {{jockeyA, jockeyB, jockeyC}, 2, {jockeyA, jockeyC}, 7000},
      {{jockeyA, jockeyB, jockeyC}, 3, {jockeyA, jockeyB}, 20000},
  };
  for (const Case& cs : cases) {
    newGame(2);
    // Less than the smallest severance of 7000, so the cash must go negative in every case: 5000 -
    // 12000 = -7000 in the first.
    player().cash = 5000;
    setJockeys(cs.before);
    // Player 2 must come through unchanged, which guards against moving up the jockeys of the
    // wrong player.
    const Player otherBefore = player(2);
    const Jockey otherJockey = jockey(1, 2);
    chooseAcross(con, 2);
    chooseDown(con, cs.slot);
    answerYes(con);
    anyKey(con);
    jockeyAction(ctx);
    SCOPED_TRACE(std::to_string(cs.before.size()) + " jockeys, slot " + std::to_string(cs.slot));
    EXPECT_EQ(player().cash, 5000 - cs.severance);
    ASSERT_EQ(player().jockeyCount, static_cast<int>(cs.after.size()));
    // Slots behind the new count must be blank: when A leaves A, B, C, slots 1 and 2 hold B and C,
    // and slot 3 equals Jockey{}.
    for (int j = 1; j <= 3; ++j)
      EXPECT_EQ(jockey(j), j <= static_cast<int>(cs.after.size()) ? cs.after[static_cast<size_t>(j - 1)] : Jockey{}) << j;
    EXPECT_EQ(player(2), otherBefore);
    EXPECT_EQ(jockey(1, 2), otherJockey);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

TEST_F(StaffTest, DismissalScreens) {
  setJockeys({jockeyA, jockeyB});
  chooseAcross(con, 2);
  chooseDown(con, 1);
  RUN_UNTIL_KEYS_RUN_OUT(jockeyAction(ctx));
  EXPECT_EQ(con.text(19, 33, 36), "Eine Entlassung kostet Sie DM  12000");
  EXPECT_EQ(con.text(20, 33, 19), "Trotzdem entlassen?");
  kitReset();

  // The last slot's goodbye is in capitals in the property panel's colours.
  chooseAcross(con, 2);
  chooseDown(con, 2);
  answerYes(con);
  RUN_UNTIL_KEYS_RUN_OUT(jockeyAction(ctx));
  EXPECT_EQ(textLike(22, 33, "BITTE TASTE DRÜCKEN ..."), "BITTE TASTE DRÜCKEN ...");
  EXPECT_EQ(colours(22, 33), c(14, 1));
  // Slot 2 was the last one, so nobody moves up and its row shows zeros.
  EXPECT_EQ(con.text(15, 14, 9), "  0     0");
}

// Once a jockey is chosen, the three labels the menu stood on are the
// property panel's again: in its colours, none of them highlighted.
TEST_F(StaffTest, JockeyLabelsAfterTheDismissalMenu) {
  struct Case {
    const char* what;
    std::vector<int> picks;  // slots chosen in turn; an empty one is asked again
    bool dismissed;
  };
  const std::vector<Case> cases{
      {"jockey 1 dismissed", {1}, true},
      {"jockey 2 kept", {2}, false},
      {"empty slot 3, then jockey 2 dismissed", {3, 2}, true},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    newGame(1);
    // Redrawn for each case, so label colours left by the previous case cannot affect the result.
    drawStatusScreen();
    setJockeys({jockeyA, jockeyB});
    chooseAcross(con, 2);
    for (int slot : cs.picks) chooseDown(con, slot);
    if (cs.dismissed) {
      answerYes(con);
      anyKey(con);
    } else {
      answerNo(con);
    }
    jockeyAction(ctx);
    EXPECT_EQ(con.keysLeft(), 0u);
    // Rows 14 to 16 hold jockeys 1 to 3, hence row - 13. Columns 3 to 10 are the eight characters
    // of the label.
    for (int row = 14; row <= 16; ++row) {
      EXPECT_EQ(con.text(row, 3, 8), "JOCKEY " + std::to_string(row - 13)) << row;
      for (int col = 3; col <= 10; ++col) EXPECT_EQ(colours(row, col), c(14, 1)) << row << "," << col;
    }
  }
}

// An empty slot in the dismissal menu is simply asked again.
TEST_F(StaffTest, EmptySlotIsAskedAgain) {
  setJockeys({jockeyA, jockeyB});
  chooseAcross(con, 2);
  chooseDown(con, 3);  // empty
  chooseDown(con, 2);
  answerYes(con);
  anyKey(con);
  jockeyAction(ctx);
  EXPECT_EQ(player().jockeyCount, 1);
  EXPECT_EQ(jockey(1), jockeyA);
  EXPECT_EQ(player().cash, 100000 - 7000);
}

TEST_F(StaffTest, DismissalDeclined) {
  setJockeys({jockeyA, jockeyB});
  chooseAcross(con, 2);
  chooseDown(con, 1);
  answerNo(con);
  const GameState before = ctx.state;
  jockeyAction(ctx);
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(con.keysLeft(), 0u);
}

// A trainer of value 10 costs 20000 DM to dismiss; one DM less is refused.
TEST_F(StaffTest, ReplacingTheTrainer) {
  struct Case {
    float cash;
    bool replaced;
  };
  // The dismissal costs 2000 DM per point of trainer value, 10 x 2000 = 20000, so the two cases
  // lie on either side of the limit.
  for (const Case& cs : std::vector<Case>{{20000, true}, {19999, false}}) {
    newGame(2);
    player().cash = cs.cash;
    // Both draws are used up even when the cash falls short, so both cases queue the same two
    // numbers.
    rnd.add({availableDraw, pick(14, 25)});
    RUN_UNTIL_KEYS_RUN_OUT(trainerAction(ctx));
    SCOPED_TRACE(cs.cash);
    EXPECT_EQ(con.text(20, 3, 16), "   T R A I N E R");
    EXPECT_EQ(con.text(19, 33, 36), "Eine Entlassung kostet Sie DM  20000");
    if (cs.replaced) {
      EXPECT_EQ(con.text(20, 33, 40), "Der neue Trainer hat einen Wert von  15 ");
      EXPECT_EQ(con.text(21, 33, 28), "Wollen Sie ihn verpflichten?");
    } else {
      EXPECT_EQ(con.text(20, 33, 39), "Ihre Barschaft reicht leider nicht aus.");
    }
    kitReset();

    rnd.add({availableDraw, pick(14, 25)});
    // The refusal asks no question; it only waits for a key.
    if (cs.replaced) answerYes(con);
    anyKey(con);
    trainerAction(ctx);
    // Only the severance is paid: 20000 - 20000 = 0, with no extra charge for the new trainer.
    EXPECT_EQ(player().cash, cs.replaced ? 0 : cs.cash);
    EXPECT_EQ(player().trainerValue, cs.replaced ? 15 : 10);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(rnd.left(), 0u);
  }
}

TEST_F(StaffTest, TrainerDeclinedOrNobodyFree) {
  const GameState before = ctx.state;
  rnd.add({availableDraw, pick(14, 25)});
  // The trainer has no menu in front, so the answer is the first key. Declining must also leave
  // the severance unpaid.
  answerNo(con);
  trainerAction(ctx);
  EXPECT_EQ(ctx.state, before);

  rnd.add(nobodyDraw);
  RUN_UNTIL_KEYS_RUN_OUT(trainerAction(ctx));
  EXPECT_EQ(con.text(19, 33, 31), "Zur Zeit ist kein Trainer frei.");
  EXPECT_EQ(ctx.state, before);
  EXPECT_EQ(rnd.left(), 0u);
}

}  // namespace
}  // namespace korven::testing
