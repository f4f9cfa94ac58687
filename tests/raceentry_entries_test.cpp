// The players' entries: order, refusals, jockey choice and the entry rules.
#include <gtest/gtest.h>

#include "raceentry/context.h"
#include "support/raceentry_setup.h"

namespace korven {
namespace {

using testing::KeyTape;
using testing::announcedGame;
using testing::coloursOf;
using testing::pick;
using testing::textOf;

const std::string weiterUp = keys::extended(keys::up);  // from item 1 the menu wraps to WEITER
const std::string enter = keys::plain(keys::enter);
const std::string anyKey = " ";

// The tests call the entry functions directly on a context in memory. The tape holds the keys in
// advance and keeps in seen the screen as it stood at each key wait: seen[0] belongs to the first
// key, seen[1] to the second. pick(n) takes n waits, since the cursor starts on item 1 and must
// move n - 1 times before the choice. The indices into seen below depend on that.
class EntryTest : public ::testing::Test {
 protected:
  // Sets the current player by hand because enterForPlayer works on ctx.currentPlayer; the tests
  // that go through enterAllPlayers set only the state.
  void play(int players, int horses, int jockeys) {
    ctx.state = announcedGame(players, horses, jockeys);
    ctx.currentPlayer = 1;
  }
  const RaceEntry& entry(int e) const { return ctx.field.at(static_cast<size_t>(e)); }

  // Must stay above ctx and tape: members are built in the order of their declaration, and both
  // are built from this one.
  testing::TestEnv t;
  RaceEntryContext ctx{t.env};
  KeyTape tape{t.console};
};

// Player p gets the entries 2p - 1 and 2p, so player 3 has 5 and 6 with the letters E and F. Horse
// 3 comes first, which shows that the numbers follow the order of entering and not the order in
// the stable.
TEST_F(EntryTest, FourPlayersWithTwoEntriesEachMakeEightEntriesInTheirOrder) {
  ctx.state = announcedGame(4, 3, 3);
  // Each player enters his horse 3 with jockey 2, then horse 1 with jockey 3.
  for (int p = 1; p <= 4; ++p) tape.add(pick(3)).add(pick(2)).add(pick(1)).add(pick(3));
  enterAllPlayers(ctx);

  EXPECT_EQ(tape.left(), 0u);
  ASSERT_EQ(ctx.playerEntryCount, 8);
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE(p);
    const int first = 2 * p - 1, second = 2 * p;
    EXPECT_EQ(entry(first).name, padName("PFERD " + std::to_string(p) + "-3"));
    EXPECT_EQ(entry(second).name, padName("PFERD " + std::to_string(p) + "-1"));
    EXPECT_EQ(entry(first).entryLetter, std::string(1, static_cast<char>('A' + first - 1)));
    EXPECT_EQ(entry(second).entryLetter, std::string(1, static_cast<char>('A' + second - 1)));
    EXPECT_EQ(ctx.state.jockey(p, 2).rideEntry, first);
    EXPECT_EQ(ctx.state.jockey(p, 3).rideEntry, second);
    EXPECT_EQ(ctx.state.jockey(p, 1).rideEntry, 0);
    EXPECT_EQ(entry(first).jockeyValue, ctx.state.jockey(p, 2).value);
    EXPECT_EQ(entry(second).jockeyTrueForm, ctx.state.jockey(p, 3).trueForm);
    EXPECT_EQ(ctx.entriesOf[static_cast<size_t>(p)], 2);
  }
  // The horse not entered is left as it was.
  EXPECT_EQ(ctx.state.horse(2, 2), testing::fitHorse(2, 2));
}

TEST_F(EntryTest, AnEntryCopiesTheHorseAndShowsTheTrueForms) {
  play(1, 2, 2);
  ctx.state.jockey(1, 2).trueForm = 9;
  tape.add(pick(2)).add(pick(2)).add(weiterUp).add(enter);
  enterForPlayer(ctx);

  // A fresh fixture horse stands for the state before the entry, because the horse in ctx has by
  // now been changed in racesRun and form.
  const Horse before = testing::fitHorse(1, 2);
  const Horse& h = ctx.state.horse(1, 2);
  RaceEntry expected;
  expected.name = before.name;
  expected.controlMark = before.name;
  expected.value = before.value;
  expected.trueForm = before.trueForm;
  expected.strength = before.strength;
  expected.condition = before.condition;
  expected.startSkill = before.startSkill;
  expected.sprintSkill = before.sprintSkill;
  expected.endSpurtSkill = before.endSpurtSkill;
  expected.jockeyValue = ctx.state.jockey(1, 2).value;
  expected.entryLetter = "A";
  expected.jockeyTrueForm = 9;
  expected.present = 1;
  EXPECT_EQ(entry(1), expected);
  EXPECT_EQ(h.racesRun, before.racesRun + 1);
  EXPECT_EQ(h.form, before.trueForm);
  EXPECT_EQ(ctx.state.jockey(1, 2).form, 9);
  EXPECT_EQ(ctx.state.jockey(1, 1).form, 1);  // the other jockey keeps his shown form
  EXPECT_EQ(ctx.playerEntryCount, 1);
}

struct Refusal {
  const char* what;
  void (*spoil)(Horse&);
  const char* line1;
  const char* line2;
};

// A message line as it stands in the 27 columns of the message area.
std::string padded(const std::string& utf8) {
  // Counts the CP437 bytes because there one byte is one column: "Das Pferd ist für das Ren-" has
  // 27 bytes in UTF-8 but fills 26 columns, so it needs one blank. The text must not be wider than
  // 27 columns, or the unsigned subtraction wraps round to a huge count.
  return utf8 + std::string(27 - utf8ToCp437(utf8).size(), ' ');
}

class RefusalTest : public EntryTest, public ::testing::WithParamInterface<Refusal> {};

// The four keys meet four waits: the horse menu, the message, and the menu again for the move to
// WEITER and its choice. The jockey menu must not come up in between.
TEST_P(RefusalTest, TheOnlyHorseIsRefusedAndThePlayerLeavesWithWeiter) {
  play(1, 1, 1);
  GetParam().spoil(ctx.state.horse(1, 1));
  const Horse spoilt = ctx.state.horse(1, 1);
  tape.add(enter).add(anyKey).add(weiterUp).add(enter);
  enterForPlayer(ctx);

  ASSERT_EQ(tape.seen.size(), 4u);
  const ScreenBuffer& atWait = tape.seen[1];
  EXPECT_EQ(textOf(atWait, 9, 2, 27), padded(GetParam().line1));
  EXPECT_EQ(textOf(atWait, 10, 2, 27), padded(GetParam().line2));
  EXPECT_EQ(coloursOf(atWait, 9, 2), std::pair(3, 0));
  EXPECT_EQ(coloursOf(atWait, 10, 2), std::pair(3, 0));
  // Back at the horse choice: the message rows are cleared and the prompt is back.
  const ScreenBuffer& again = tape.seen[2];
  EXPECT_EQ(textOf(again, 8, 2, 27), "Bitte wählen Sie Ihr Pferd ");
  EXPECT_EQ(textOf(again, 9, 2, 27), std::string(27, ' '));
  EXPECT_EQ(textOf(again, 10, 2, 27), std::string(27, ' '));

  EXPECT_EQ(ctx.playerEntryCount, 0);
  EXPECT_EQ(ctx.state.horse(1, 1), spoilt);
  EXPECT_EQ(ctx.field[1], RaceEntry{});
}

// The single faults lie just past the limits: health 49 and condition or strength 39 are refused,
// while LimitsOfTheTestsStillRun enters a horse with 50 and 40. The cases with two faults fix the
// order of the tests: races run, then pasture, then health, then strength.
INSTANTIATE_TEST_SUITE_P(
    EachTest, RefusalTest,
    ::testing::Values(
        Refusal{"FiftyRaces", [](Horse& h) { h.racesRun = 50; }, "Das Pferd hat schon 50", "Rennen gelaufen."},
        Refusal{"OnPasture", [](Horse& h) { h.pastureDays = 1; }, "Das Pferd steht zur Zeit", "auf der Weide."},
        Refusal{"Ill", [](Horse& h) { h.health = 49; }, "Das Pferd ist für das Ren-", "nen nicht gesund genug."},
        Refusal{"TiredOut", [](Horse& h) { h.condition = 39; }, "Das Pferd ist für das Ren-", "nen nicht fit genug."},
        Refusal{"Weak", [](Horse& h) { h.strength = 39; }, "Das Pferd ist für das Ren-", "nen nicht fit genug."},
        // Several faults: the first test in the order decides.
        Refusal{"FiftyRacesOnPasture", [](Horse& h) { h.racesRun = 50; h.pastureDays = 3; }, "Das Pferd hat schon 50",
                "Rennen gelaufen."},
        Refusal{"OnPastureAndIll", [](Horse& h) { h.pastureDays = 2; h.health = 10; }, "Das Pferd steht zur Zeit",
                "auf der Weide."},
        Refusal{"IllAndWeak", [](Horse& h) { h.health = 0; h.strength = 0; }, "Das Pferd ist für das Ren-",
                "nen nicht gesund genug."}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(EntryTest, LimitsOfTheTestsStillRun) {
  play(1, 1, 1);
  Horse& h = ctx.state.horse(1, 1);
  h.racesRun = 49;
  h.health = 50;
  h.condition = 40;
  h.strength = 40;
  tape.add(enter).add(enter);
  enterForPlayer(ctx);
  EXPECT_EQ(ctx.playerEntryCount, 1);
  EXPECT_EQ(ctx.state.horse(1, 1).racesRun, 50);  // and next week it is refused
  ctx.currentPlayer = 1;
  EXPECT_TRUE(refusalOf(ctx, 1).has_value());
}

// Waits 0 and 1 make the first entry and wait 2 picks horse 1 again, so wait 3 is the message. The
// refusal uses up none of the player's two entries.
TEST_F(EntryTest, TheSameHorseTwiceIsRefusedAndTheSecondEntryStillPossible) {
  play(1, 2, 2);
  tape.add(pick(1)).add(pick(1))     // horse 1 with jockey 1
      .add(pick(1)).add(anyKey)      // horse 1 again: refused
      .add(pick(2)).add(pick(2));    // horse 2 with jockey 2: two entries, done
  enterForPlayer(ctx);

  EXPECT_EQ(tape.left(), 0u);
  const ScreenBuffer& atWait = tape.seen[3];
  EXPECT_EQ(textOf(atWait, 9, 2, 25), "Das Pferd ist bereits für");
  EXPECT_EQ(textOf(atWait, 10, 2, 20), "das Rennen gemeldet.");
  EXPECT_EQ(ctx.playerEntryCount, 2);
  EXPECT_EQ(ctx.state.horse(1, 1).racesRun, testing::fitHorse(1, 1).racesRun + 1);  // counted once
  EXPECT_EQ(entry(2).name, ctx.state.horse(1, 2).name);
}

// Waits 0 and 1 make entry 1, waits 2 and 3 move to horse 2 and take it, 4 takes jockey 1 again, 5
// is the message and 6 the new jockey menu. Only the jockey is asked for again: the tape has no
// key for choosing the horse a second time.
TEST_F(EntryTest, TheJockeyOfTheFirstEntryIsRefusedForTheSecondAndTheMenuComesAgain) {
  play(1, 2, 2);
  tape.add(pick(1)).add(pick(1))  // horse 1 with jockey 1
      .add(pick(2)).add(pick(1))  // horse 2, jockey 1 again: refused
      .add(anyKey)
      .add(pick(2));              // the menu again: jockey 2
  enterForPlayer(ctx);

  EXPECT_EQ(tape.left(), 0u);
  const ScreenBuffer& atWait = tape.seen[5];
  EXPECT_EQ(textOf(atWait, 8, 2, 26), "Der Jockey ist bereits für");
  EXPECT_EQ(coloursOf(atWait, 8, 2), std::pair(3, 0));
  // This message covers the prompt in row 8 and leaves row 9 blank, unlike the horse refusals,
  // which stand in rows 9 and 10; so the prompt has to be written again afterwards.
  EXPECT_EQ(textOf(atWait, 9, 2, 27), std::string(27, ' '));
  EXPECT_EQ(textOf(atWait, 10, 2, 20), "das Rennen gemeldet.");
  const ScreenBuffer& menuAgain = tape.seen[6];
  EXPECT_EQ(textOf(menuAgain, 8, 2, 27), "Bitte wählen Sie den Jockey");
  EXPECT_EQ(coloursOf(menuAgain, 8, 2), std::pair(14, 0));
  EXPECT_EQ(textOf(menuAgain, 10, 2, 27), std::string(27, ' '));
  EXPECT_EQ(coloursOf(menuAgain, 14, 3), std::pair(4, 7));

  // The horse stayed entered while its jockey was sought.
  EXPECT_EQ(ctx.playerEntryCount, 2);
  EXPECT_EQ(ctx.state.jockey(1, 1).rideEntry, 1);
  EXPECT_EQ(ctx.state.jockey(1, 2).rideEntry, 2);
  EXPECT_EQ(entry(2).jockeyValue, ctx.state.jockey(1, 2).value);
  EXPECT_EQ(entry(2).entryLetter, "B");
}

// Wait 0 takes the horse and waits 1 to 3 move to JOCKEY 3 and choose it, so seen[4] is the menu
// straight after the empty slot was chosen.
TEST_F(EntryTest, JockeyThreeOfTwoJockeysIsIgnored) {
  play(1, 1, 2);
  tape.add(enter).add(pick(3)).add(pick(2));
  enterForPlayer(ctx);

  EXPECT_EQ(tape.left(), 0u);
  // After JOCKEY 3 the menu stands on JOCKEY 1 again with no message.
  const ScreenBuffer& menuAgain = tape.seen[4];
  EXPECT_EQ(coloursOf(menuAgain, 14, 3), std::pair(4, 7));
  EXPECT_EQ(coloursOf(menuAgain, 16, 3), std::pair(3, 0));
  EXPECT_EQ(textOf(menuAgain, 8, 2, 27), "Bitte wählen Sie den Jockey");
  EXPECT_EQ(textOf(menuAgain, 10, 2, 27), std::string(27, ' '));
  EXPECT_EQ(ctx.state.jockey(1, 2).rideEntry, 1);
  EXPECT_EQ(ctx.state.jockey(1, 3), Jockey{});
}

// entries is the number the rules must give: 2 when there are at least two horses and two jockeys,
// otherwise 1.
struct StableSize {
  int horses, jockeys, entries;
};

class EntryLimitTest : public EntryTest, public ::testing::WithParamInterface<StableSize> {};

// Too few entries would leave keys on the tape, and a request for one more would find it empty.
// With 10 horses and 3 jockeys the keys last for two entries, six waits in all, though a third
// pair is free.
TEST_P(EntryLimitTest, OneHorseOrOneJockeyMeansOneEntryAndNeverMoreThanTwo) {
  const StableSize s = GetParam();
  play(1, s.horses, s.jockeys);
  // Horse k with jockey k for as many entries as the rules allow; the tape
  // runs out loudly if the program asks for more.
  for (int k = 1; k <= s.entries; ++k) tape.add(pick(k)).add(pick(k));
  enterForPlayer(ctx);
  EXPECT_EQ(tape.left(), 0u);
  EXPECT_EQ(ctx.playerEntryCount, s.entries);
  EXPECT_EQ(ctx.entriesOf[1], s.entries);
}

INSTANTIATE_TEST_SUITE_P(Stables, EntryLimitTest,
                         ::testing::Values(StableSize{2, 1, 1}, StableSize{1, 3, 1}, StableSize{1, 1, 1},
                                           StableSize{2, 2, 2}, StableSize{10, 3, 2}),
                         [](const auto& info) {
                           return std::to_string(info.param.horses) + "Horses" + std::to_string(info.param.jockeys) +
                                  "Jockeys";
                         });

TEST_F(EntryTest, WeiterAfterTheFirstEntryEndsThePlayersEntries) {
  play(1, 3, 3);
  tape.add(pick(2)).add(pick(1)).add(pick(4));
  enterForPlayer(ctx);
  EXPECT_EQ(tape.left(), 0u);
  EXPECT_EQ(ctx.playerEntryCount, 1);
  EXPECT_EQ(t.console.text(10, 10, 5), "     ");
}

// Entry numbers run over the players who do enter: players 1 and 3 are skipped, and the horse of
// player 2 becomes entry 1 with no gap before it.
TEST_F(EntryTest, PlayersWithoutHorsesGetNoScreen) {
  ctx.state = announcedGame(3, 1, 1);
  ctx.state.player(1).horseCount = 0;
  ctx.state.player(3).horseCount = 0;
  tape.add(enter).add(enter);  // player 2 only
  enterAllPlayers(ctx);
  EXPECT_EQ(tape.left(), 0u);
  EXPECT_EQ(ctx.playerEntryCount, 1);
  EXPECT_EQ(entry(1).name, ctx.state.horse(2, 1).name);
  EXPECT_EQ(ctx.state.jockey(2, 1).rideEntry, 1);
  EXPECT_EQ(textOf(tape.seen[0], 5, 5, 9), "SPIELER 2");
}

// The stable must be skipped before its horse is touched: a horse entered first would lead to a
// jockey menu in which no choice is valid.
TEST_F(EntryTest, AStableWithoutJockeyFromDamagedFilesIsPassedOver) {
  ctx.state = announcedGame(2, 1, 1);
  ctx.state.player(1).jockeyCount = 0;
  tape.add(enter).add(enter);
  enterAllPlayers(ctx);
  EXPECT_EQ(ctx.playerEntryCount, 1);
  EXPECT_EQ(entry(1).name, ctx.state.horse(2, 1).name);
  EXPECT_EQ(ctx.state.horse(1, 1), testing::fitHorse(1, 1));
}

}  // namespace
}  // namespace korven
