/*
 * Checks what a finished race does to the game: the notices and the result table, then for each
 * player's horse that ran an owner block with the prize and the changes to horse, jockey and
 * trainer. The fixture builds the race by hand in the shared context, and showRaceResult reads it,
 * prints and writes the changes back into the game state. Tests set up stable, riders and starters
 * first, then queue one draw for each horse that finished, then the keys with the checks to be
 * made at each wait. run comes last and fails if a key, a check or a draw is left over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/raceday_field.h"

namespace korven {
namespace {

using testing::computerEntry;
using testing::playerEntry;
using testing::RaceDayFixture;

// The change is (5 x (starters - place) + (expected - place) x odds) / 10, rounded down. For the
// third favourite that wins at 5 it is (25 + 2 x 5) / 10 = 3.5, so 3; for the favourite that comes
// last at 2 it is (0 - 5 x 2) / 10 = -1.
TEST(ValueChange, WorkedExamplesWithSixStarters) {
  struct Case {
    int place, expected;
    float odds;
    int change;
  };
  const Case cases[] = {
      {1, 3, 5, 3},    // third favourite wins
      {6, 1, 2, -1},   // favourite comes last
      {1, 6, 14, 9},   // biggest outsider wins
      {6, 6, 14, 0},   // outsider where expected
  };
  for (const Case& c : cases) EXPECT_EQ(valueChange(6, c.place, c.expected, c.odds), c.change) << c.place << c.expected;
}

// With favourites in front the start position is the place expected. With outsiders in front it is
// counted from the other end: 7 + 1 - 2 = 6.
TEST(ExpectedPlace, FollowsTheStartRule) {
  RaceDayFixture f;
  f.ctx.race.starterCount = 7;
  Starter s;
  s.startPosition = 2;
  f.ctx.state.startRule = StartRule::Favourites;
  EXPECT_EQ(expectedPlace(f.ctx, s), 2);
  f.ctx.state.startRule = StartRule::Outsiders;
  EXPECT_EQ(expectedPlace(f.ctx, s), 6);
}

// A race as the engine leaves it, built by hand: starters in start order
// with their places.
class ResultTest : public ::testing::Test {
 protected:
  // Must stay the first member: the references below point into it and are bound in the order they
  // are declared.
  RaceDayFixture f;
  testing::CheckedConsole& con = f.console;
  RaceDayContext& ctx = f.ctx;
  GameState& state = ctx.state;

  ResultTest() {
    state.playerCount = 2;
    state.startRule = StartRule::Favourites;
    ctx.racePurse = 30000;
    // Both players begin alike, so the expected sums in the tests start from 1000 DM, a trainer of
    // 50 and jockeys of 40.
    for (int p = 1; p <= 2; ++p) {
      state.player(p).name = padName(p == 1 ? "ANNA" : "BERT");
      state.player(p).cash = 1000;
      state.player(p).trainerValue = 50;
      state.player(p).jockeyCount = 3;
      for (int j = 1; j <= 3; ++j) state.jockey(p, j).value = 40;
    }
  }

  // The horse of a player in a slot, with its values before the race.
  Horse& horse(int p, int slot, const std::string& name, float strength = 70) {
    Horse& h = state.horse(p, slot);
    h.name = padName(name);
    h.value = 20;
    h.strength = strength;
    h.condition = 30;
    h.health = 90;
    // Past races add to the health loss, one point each; together with the fixed 10 this makes the
    // 13 in the sums below.
    h.racesRun = 3;
    // Grows the stable up to the highest slot used and never shrinks it, so slots can be filled in
    // any order. The returned reference lets a test change single values afterwards.
    state.player(p).horseCount = std::max(state.player(p).horseCount, slot);
    return h;
  }
  // Starter at start position k with its odds and place; race values:
  // strength 55, condition 40, skills 3 4 5.
  Starter& starter(int k, const RaceEntry& entry, float odds, int place, bool dropped = false) {
    // The count follows the highest position used, so a test has to fill all the positions up to
    // it.
    ctx.race.starterCount = std::max(ctx.race.starterCount, k);
    Starter& s = ctx.race.starter(k);
    s.entry = entry;
    // Odds and strength are set after the entry has been copied in, or the copy would overwrite
    // them. A test that wants another race strength sets it through the returned reference.
    s.entry.odds = odds;
    s.entry.strength = 55;
    // With favourites in front, as the fixture sets it, k is also the place expected of the horse.
    s.startPosition = k;
    s.finishPlace = place;
    s.droppedOut = dropped ? 1 : 0;
    // The finish lists are indexed by place, not by start position. Two starters given the same
    // place would overwrite each other here.
    ctx.race.finishName.at(static_cast<size_t>(place)) = s.entry.name;
    // A starter that dropped out is entered with odds of 0.
    ctx.race.finishOdds.at(static_cast<size_t>(place)) = dropped ? 0 : odds;
    return s;
  }
  void computerStarter(int k, const std::string& name, float odds, int place, bool dropped = false) {
    starter(k, computerEntry(name, 10, 10), odds, place, dropped);
  }
  // The ride is tied to the number of the entry in the race, not to the slot of the horse. The
  // numbers run on across the players, so the second player's horse can be entry 2.
  void rides(int p, int jockeySlot, int entry) { state.jockey(p, jockeySlot).rideEntry = entry; }

  // The two keys before the result table.
  void notices() { con.type("xx"); }
  // The check is handed over before its key, so it runs while the block is still on the screen and
  // waiting; the key then ends the block.
  void block(std::function<void()> check) {
    con.atKeysEnd(std::move(check));
    con.type("x");
  }
  void run() {
    showRaceResult(ctx);
    // Without these three a block that never appeared would leave its check unrun and the test
    // would still pass.
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(con.checksLeft(), 0u);
    EXPECT_EQ(f.random.left(), 0u);
  }
  std::string at(int row, int column, int length) const { return con.text(row, column, length); }
  // Takes the 32 columns inside the owner box without the blanks at the end, so an empty line
  // compares equal to "".
  std::string ownerLine(int row) const {
    std::string t = at(row, 46, 32);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
};

TEST_F(ResultTest, NoticesAndTableWithSixStarters) {
  // With no players there are no owner blocks, so the two notice keys are enough to reach the end.
  state.playerCount = 0;
  const int odds[] = {0, 2, 4, 7, 7, 14, 14};
  // Index 0 is a filler. Starter 3 wins, 2 comes second, 1 third and 4 fourth, while 6 finishes
  // ahead of 5.
  const int places[] = {0, 3, 2, 1, 4, 6, 5};
  for (int k = 1; k <= 6; ++k) computerStarter(k, "PFERD " + std::to_string(k), static_cast<float>(odds[k]), places[k]);
  con.atKeysEnd([&] {
    EXPECT_EQ(at(19, 2, 14), "RENNEN BEENDET");
    EXPECT_EQ(at(20, 2, 20), "BITTE TASTE DRÜCKEN.");
  });
  con.type("x");
  con.atKeysEnd([&] {
    EXPECT_EQ(con.colours(1, 1), std::make_pair(7, 0));
    EXPECT_EQ(con.colours(5, 19), std::make_pair(1, 3));
    EXPECT_EQ(at(5, 19, 1), "┌");
    EXPECT_EQ(at(15, 62, 1), "┘");
    EXPECT_EQ(at(7, 22, 37), "Alle Pferde haben das Rennen beendet.");
    EXPECT_EQ(at(9, 22, 35), "  Kassieren Sie Ihre Siegprämie und");
    EXPECT_EQ(at(11, 22, 35), "  holen Sie sich den Wettgewinn ab.");
    EXPECT_EQ(at(13, 22, 32), "    Falls Sie gewonnen haben ...");
  });
  con.type("x");
  run();
  EXPECT_EQ(con.colours(2, 2), std::make_pair(0, 7));
  EXPECT_EQ(con.colours(24, 1), std::make_pair(7, 0));
  EXPECT_EQ(at(1, 1, 1), "┌");
  EXPECT_EQ(at(14, 44, 1), "┘");
  EXPECT_EQ(at(1, 45, 1), "┌");
  EXPECT_EQ(at(14, 78, 1), "┘");
  EXPECT_EQ(at(15, 12, 1), "┌");
  EXPECT_EQ(at(21, 68, 1), "┘");
  EXPECT_EQ(at(2, 2, 42), "Platz                      Gewinn    Quote");
  EXPECT_EQ(at(17, 14, 52), "Pferd              Wert  Kraft  Kon  St  Sp  En  Ges");
  // The purse of 30000 is shared as 45, 25, 15, 10 and 5 percent, so the winner gets 13500. Place
  // m stands on row m + 3.
  EXPECT_EQ(at(4, 1, 44), "│  1   PFERD 3              13500 DM  1: 7 │");
  EXPECT_EQ(at(5, 1, 44), "│  2   PFERD 2               7500 DM  1: 4 │");
  EXPECT_EQ(at(6, 28, 15), "  4500 DM  1: 2");
  EXPECT_EQ(at(7, 28, 15), "  3000 DM  1: 7");
  EXPECT_EQ(at(8, 8, 35), "PFERD 6               1500 DM  1:14");
  EXPECT_EQ(at(9, 8, 35), "PFERD 5                  0 DM  1:14");
  // There is no seventh starter, so its row stays blank.
  EXPECT_EQ(at(10, 2, 42), std::string(42, ' '));
}

TEST_F(ResultTest, EightStartersPayNothingFromPlaceSix) {
  state.playerCount = 0;
  for (int k = 1; k <= 8; ++k) computerStarter(k, "P" + std::to_string(k), 8, k);
  // The five shares already use up the whole purse; the size of the field does not change them.
  const float prizes[] = {0, 13500, 7500, 4500, 3000, 1500, 0, 0, 0};
  for (int m = 1; m <= 8; ++m) {
    EXPECT_FLOAT_EQ(placePrize(ctx, m), prizes[m]);
  }
  notices();
  run();
  for (int m = 6; m <= 8; ++m) EXPECT_EQ(at(m + 3, 28, 6), "     0") << m;
}

TEST_F(ResultTest, OwnerBlockAndChangesOfAHorseThatRan) {
  state.playerCount = 1;
  horse(1, 1, "BLITZ");
  // Jockey 1 rides entry 1, which is BLITZ, so his value moves with this horse's result.
  rides(1, 1, 1);
  computerStarter(1, "FAVORIT", 2, 3);
  // Start position 2 and place 2 make the expected place equal to the real one; the odds then add
  // nothing to the value change.
  starter(2, playerEntry("BLITZ", 1, 20, 40), 4, 2);
  // Starter 3 wins and starter 1 above is third, which leaves place 2 to BLITZ and 4 to 6 to the
  // rest.
  for (int k = 3; k <= 6; ++k) computerStarter(k, "R" + std::to_string(k), 7, k == 3 ? 1 : k);
  f.random.add(0.5);  // trainer: floor(0.5 * 2 + 1) = 2
  notices();
  block([&] {
    EXPECT_EQ(ownerLine(3), "Besitzer: ANNA");
    EXPECT_EQ(ownerLine(4), "BLITZ");
    EXPECT_EQ(ownerLine(5), "hat als 2. das Ziel erreicht.");
    EXPECT_EQ(ownerLine(6), "Dies ergibt eine Gewinnsumme");
    EXPECT_EQ(ownerLine(7), "von DM 7500");
    EXPECT_EQ(ownerLine(8), "Wertsteigerung:  2");           // (5 x 4 + 0) / 10
    EXPECT_EQ(ownerLine(9), "Kraftverlust:  15");            // 70 before, 55 after
    EXPECT_EQ(ownerLine(10), "Gesundheit: - 23");            // 15 x 50 / 70 + 10 + 3 races
    EXPECT_EQ(ownerLine(11), "Wertsteigerung Jockey:  1");
    EXPECT_EQ(ownerLine(12), "Wertsteigerung Trainer:  2");
    EXPECT_EQ(ownerLine(13), "Bitte Taste drücken.");
    EXPECT_EQ(at(19, 14, 51), "BLITZ                22    55    40   3   4   5  67");
    EXPECT_EQ(con.colours(19, 14), std::make_pair(0, 7));
  });
  run();
  const Horse& h = state.horse(1, 1);
  EXPECT_FLOAT_EQ(state.player(1).cash, 8500);
  EXPECT_FLOAT_EQ(h.value, 22);
  EXPECT_FLOAT_EQ(h.strength, 55);
  EXPECT_FLOAT_EQ(h.condition, 40);
  EXPECT_FLOAT_EQ(h.startSkill, 3);
  EXPECT_FLOAT_EQ(h.sprintSkill, 4);
  EXPECT_FLOAT_EQ(h.endSpurtSkill, 5);
  EXPECT_FLOAT_EQ(h.health, 67);
  EXPECT_FLOAT_EQ(h.racesRun, 3);
  // The jockey gets half the horse's change: 2 / 2 = 1. The other half is not passed on to anyone.
  EXPECT_FLOAT_EQ(state.jockey(1, 1).value, 41);
  EXPECT_FLOAT_EQ(state.player(1).trainerValue, 52);
  // The last key must wipe the owner box and the line with the horse's values, or they would stay
  // beside the final table.
  for (int row = 2; row <= 13; ++row) EXPECT_EQ(at(row, 46, 32), std::string(32, ' ')) << row;
  EXPECT_EQ(at(19, 14, 52), std::string(52, ' '));
}

TEST_F(ResultTest, DroppedOutHorseAtPlaceFiveEarnsNothing) {
  state.playerCount = 1;
  horse(1, 1, "BLITZ");
  rides(1, 1, 1);
  // Starter 5 moves up to place 2, so that the dropped-out horse can hold place 5, the last one
  // with a prize. Its share of 1500 DM must not be paid.
  for (int k = 1; k <= 6; ++k)
    if (k != 2) computerStarter(k, "R" + std::to_string(k), 7, k == 5 ? 2 : k);
  starter(2, playerEntry("BLITZ", 1, 20, 40), 4, 5, true);
  notices();  // no draw: a dropped-out horse has fixed changes
  block([&] {
    EXPECT_EQ(ownerLine(5), "ist ausgeschieden.");
    EXPECT_EQ(ownerLine(6), "");
    EXPECT_EQ(ownerLine(7), "");
    EXPECT_EQ(ownerLine(8), "Wertminderung: -20");
    EXPECT_EQ(ownerLine(11), "Wertminderung Jockey: -20");
    EXPECT_EQ(ownerLine(12), "Wertminderung Trainer: -10");
  });
  run();
  EXPECT_EQ(at(8, 8, 34), "BLITZ               ausgeschieden ");
  EXPECT_FLOAT_EQ(state.player(1).cash, 1000);
  // 20 - 20 would be 0, but a value does not fall below 1. Jockey and trainer lose their full 20
  // and 10.
  EXPECT_FLOAT_EQ(state.horse(1, 1).value, 1);
  EXPECT_FLOAT_EQ(state.jockey(1, 1).value, 20);
  EXPECT_FLOAT_EQ(state.player(1).trainerValue, 40);
}

// Values before and after one race for horse, jockey and trainer. The draw is of use for a winner
// only, as a dropped-out horse takes none.
struct ClampCase {
  float horseValue, jockeyValue, trainerValue;
  int place;            // 1: big gains; dropped out otherwise
  float draw;
  float valueAfter, jockeyAfter, trainerAfter;
};

class ClampTest : public ResultTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampTest, ValuesStayWithinOneAndHundred) {
  const ClampCase& c = GetParam();
  state.playerCount = 1;
  horse(1, 1, "BLITZ").value = c.horseValue;
  state.jockey(1, 1).value = c.jockeyValue;
  state.player(1).trainerValue = c.trainerValue;
  rides(1, 1, 1);
  // The outsider of eight wins: (5 x 7 + 7 x 40) / 10 = 31; jockey 15.
  for (int k = 1; k <= 7; ++k) computerStarter(k, "R" + std::to_string(k), 2, k + 1);
  const bool dropped = c.place != 1;
  starter(8, playerEntry("BLITZ", 1, 20, 40), 40, dropped ? 8 : 1, dropped);
  // The dropped-out horse now holds place 8, which starter 7 had been given. Starter 7 moves to
  // the empty first place, so each place is filled once.
  if (dropped) computerStarter(7, "R7", 2, 1);
  if (!dropped) f.random.add(c.draw);
  notices();
  con.type("x");
  run();
  EXPECT_FLOAT_EQ(state.horse(1, 1).value, c.valueAfter);
  EXPECT_FLOAT_EQ(state.jockey(1, 1).value, c.jockeyAfter);
  EXPECT_FLOAT_EQ(state.player(1).trainerValue, c.trainerAfter);
}

// Each bound is passed clearly and also met exactly: 98 + 31 is cut to 100, 69 + 31 just reaches
// it; 3 - 20 is raised to 1, 21 - 20 just reaches it. The last case ends at 2, one above the
// bound, and must not be touched.
INSTANTIATE_TEST_SUITE_P(Bounds, ClampTest,
                         ::testing::Values(ClampCase{98, 90, 95, 1, 0.99f, 100, 100, 100},
                                           ClampCase{69, 85, 69, 1, 0.99f, 100, 100, 100},
                                           ClampCase{3, 15, 5, 8, 0, 1, 1, 1},
                                           ClampCase{21, 21, 11, 8, 0, 1, 1, 1},
                                           ClampCase{22, 22, 12, 8, 0, 2, 2, 2}),
                         [](const auto& info) {
                           // Test names may not hold a decimal point, so the value is cut to a
                           // whole number. Horse value and place together must stay different for
                           // each case.
                           return "Horse" + std::to_string(static_cast<int>(info.param.horseValue)) + "Place" +
                                  std::to_string(info.param.place);
                         });

// The horse always finishes last of six; start position, odds and draw decide how horse and
// trainer change.
struct TrainerCase {
  int expectedPlace;  // with place 6 of six under "F"
  float odds;
  double draw;
  const char* valueLine;
  const char* trainerLine;
  float trainerAfter;
};

class TrainerDrawTest : public ResultTest, public ::testing::WithParamInterface<TrainerCase> {};

// The trainer's change is floor(draw x value change + 1). The 1 is added even to a loss, so with a
// change of -1 a draw of 0.5 gives 0 and a draw of 0 still gives a gain of 1.
TEST_P(TrainerDrawTest, DrawOnTheValueChange) {
  const TrainerCase& c = GetParam();
  state.playerCount = 1;
  horse(1, 1, "BLITZ");
  rides(1, 1, 1);
  // m counts just the computer horses, so they fill places 1 to 5 in start order whichever
  // position is left out.
  for (int k = 1, m = 1; k <= 6; ++k)
    if (k != c.expectedPlace) computerStarter(k, "R" + std::to_string(k), 5, m++);
  starter(c.expectedPlace, playerEntry("BLITZ", 1, 20, 40), c.odds, 6);
  f.random.add(c.draw);
  notices();
  block([&] {
    EXPECT_EQ(ownerLine(8), c.valueLine);
    EXPECT_EQ(ownerLine(12), c.trainerLine);
  });
  run();
  EXPECT_FLOAT_EQ(state.player(1).trainerValue, c.trainerAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, TrainerDrawTest,
    ::testing::Values(TrainerCase{6, 14, 0.99, "Wertsteigerung:  0", "Wertsteigerung Trainer:  1", 51},
                      TrainerCase{1, 2, 0.5, "Wertminderung: -1", "Wertsteigerung Trainer:  0", 50},
                      TrainerCase{1, 2, 0.0, "Wertminderung: -1", "Wertsteigerung Trainer:  1", 51},
                      // (0 - 4 x 9) / 10 = -4: floor(0.9 x -4 + 1) = -3
                      TrainerCase{2, 9, 0.9, "Wertminderung: -4", "Wertminderung Trainer: -3", 47}),
    [](const auto& info) {
      // Two cases share place 1, so the draw has to be in the name. Adding 0.5 rounds before the
      // cut; a product a hair below 99 would otherwise read 98.
      return "Place" + std::to_string(info.param.expectedPlace) + "Draw" +
             std::to_string(static_cast<int>(info.param.draw * 100 + 0.5));
    });

TEST_F(ResultTest, StrengthGainedInTheRaceLowersTheHealthLoss) {
  state.playerCount = 1;
  // Strength 52 before and 55 after the race gives a loss of -3. It is printed with its sign and
  // rounded down, not toward zero, in the health sum.
  horse(1, 1, "BLITZ", 52);
  rides(1, 1, 1);
  for (int k = 2; k <= 6; ++k) computerStarter(k, "R" + std::to_string(k), 5, k);
  starter(1, playerEntry("BLITZ", 1, 20, 40), 5, 1);  // race strength 55
  f.random.add(0.0);
  notices();
  block([&] {
    EXPECT_EQ(ownerLine(9), "Kraftverlust: -3");
    EXPECT_EQ(ownerLine(10), "Gesundheit: - 10");  // floor(-150 / 52) + 10 + 3 = -3 + 13
  });
  run();
  EXPECT_FLOAT_EQ(state.horse(1, 1).health, 80);
}

TEST_F(ResultTest, StrengthRunBelowZeroComesBackAsZero) {
  state.playerCount = 1;
  horse(1, 1, "BLITZ");  // 70 before the race
  rides(1, 1, 1);
  for (int k = 2; k <= 6; ++k) computerStarter(k, "R" + std::to_string(k), 5, k - 1);
  // Set through the reference after the helper has written its usual 55. The horse dropped out, so
  // no draw is queued.
  starter(1, playerEntry("BLITZ", 1, 20, 40), 5, 6, true).entry.strength = -2;
  notices();
  // The stable takes it back at 0; the loss shown is the race's 72, the one
  // the health pays for: floor(72 x 50 / 70) + 10 + 3 races.
  block([&] {
    EXPECT_EQ(ownerLine(9), "Kraftverlust:  72");
    EXPECT_EQ(ownerLine(10), "Gesundheit: - 64");
    EXPECT_EQ(at(19, 41, 2), " 0");
  });
  run();
  EXPECT_FLOAT_EQ(state.horse(1, 1).strength, 0);
  EXPECT_FLOAT_EQ(state.horse(1, 1).health, 26);
}

TEST_F(ResultTest, HealthStaysWithinZeroAndHundred) {
  state.playerCount = 2;
  // This horse drops from 70 to 55 and loses 10 + 13 = 23 health, more than the 10 it has, so it
  // ends at 0.
  horse(1, 1, "MUEDE").health = 10;
  horse(2, 1, "STARK", 20).health = 99;  // 20 before, 55 after: floor(-35 x 50 / 20) + 13 = -75
  state.horse(2, 1).racesRun = 3;
  rides(1, 1, 1);
  rides(2, 1, 2);
  for (int k = 3; k <= 6; ++k) computerStarter(k, "R" + std::to_string(k), 5, k);
  starter(1, playerEntry("MUEDE", 1, 20, 40), 5, 1);
  starter(2, playerEntry("STARK", 2, 20, 40), 5, 2);
  // One draw for each horse, used in the order of the players.
  f.random.add({0.0, 0.0});
  notices();
  // Ends the first player's block without a check; the next block is the second player's.
  con.type("x");
  // The label brings its own minus and the number adds another. A loss of -75 is a gain, and 99 +
  // 75 is held at 100.
  block([&] { EXPECT_EQ(ownerLine(10), "Gesundheit: --75"); });
  run();
  EXPECT_FLOAT_EQ(state.horse(1, 1).health, 0);
  EXPECT_FLOAT_EQ(state.horse(2, 1).health, 100);
}

TEST_F(ResultTest, HorseWithoutStrengthBeforeTheRaceLosesOnlyTheFixedHealth) {
  state.playerCount = 1;
  // The loss is measured against the strength before the race, and 0 cannot be divided by. That
  // part is left out, which leaves 10 + 3 = 13.
  horse(1, 1, "BLITZ", 0);
  rides(1, 1, 1);
  for (int k = 2; k <= 6; ++k) computerStarter(k, "R" + std::to_string(k), 5, k);
  starter(1, playerEntry("BLITZ", 1, 20, 40), 5, 1);
  f.random.add(0.0);
  notices();
  block([&] { EXPECT_EQ(ownerLine(10), "Gesundheit: - 13"); });
  run();
  EXPECT_FLOAT_EQ(state.horse(1, 1).health, 77);
}

TEST_F(ResultTest, TwoHorsesOfOnePlayerEachChangeTheirOwnRider) {
  state.playerCount = 1;
  horse(1, 1, "BLITZ");
  horse(1, 2, "DONNER");
  // The riders are crossed on purpose: looking up a jockey by the slot of the horse instead of the
  // entry would change the wrong one. Their different values of 40 and 60 make a mix-up visible.
  rides(1, 1, 2);  // jockey 1 rides entry B, DONNER
  rides(1, 2, 1);  // jockey 2 rides entry A, BLITZ
  state.jockey(1, 2).value = 60;
  computerStarter(1, "FAVORIT", 2, 3);
  starter(2, playerEntry("BLITZ", 1, 20, 40), 4, 2);
  starter(3, playerEntry("DONNER", 2, 20, 40), 7, 1);
  for (int k = 4; k <= 6; ++k) computerStarter(k, "R" + std::to_string(k), 14, k);
  // BLITZ uses the first draw: floor(0.5 x 2 + 1) = 2. DONNER uses the second: floor(0.9 x 3 + 1)
  // = 3. Both go to the one trainer, 50 + 2 + 3 = 55.
  f.random.add({0.5, 0.9});
  notices();
  // Horse slot order: BLITZ (place 2) first, DONNER (place 1) second.
  block([&] {
    EXPECT_EQ(ownerLine(4), "BLITZ");
    EXPECT_EQ(ownerLine(11), "Wertsteigerung Jockey:  1");  // change 2
  });
  block([&] {
    EXPECT_EQ(ownerLine(4), "DONNER");
    EXPECT_EQ(ownerLine(7), "von DM 13500");
    EXPECT_EQ(ownerLine(8), "Wertsteigerung:  3");  // (25 + 2 x 7) / 10
    EXPECT_EQ(ownerLine(11), "Wertsteigerung Jockey:  1");
    EXPECT_EQ(ownerLine(12), "Wertsteigerung Trainer:  3");
  });
  run();
  EXPECT_FLOAT_EQ(state.player(1).cash, 1000 + 7500 + 13500);
  EXPECT_FLOAT_EQ(state.jockey(1, 2).value, 61);  // BLITZ's rider
  EXPECT_FLOAT_EQ(state.jockey(1, 1).value, 41);  // DONNER's rider
  EXPECT_FLOAT_EQ(state.player(1).trainerValue, 55);
}

TEST_F(ResultTest, HorseNamedLikeAComputerStarterIsLeftAlone) {
  // Player 2 did not enter his FAVORIT; player 1's ZWILLING ran as entry A
  // at place 6 while a computer ZWILLING came third.
  horse(1, 1, "ZWILLING");
  rides(1, 1, 1);
  // A copy taken before the race, not a reference, so that the whole horse can be compared
  // afterwards.
  const Horse favourite = horse(2, 1, "FAVORIT");
  computerStarter(1, "FAVORIT", 2, 1);
  computerStarter(2, "ZWILLING", 4, 3);
  starter(3, playerEntry("ZWILLING", 1, 20, 40), 7, 6);
  computerStarter(4, "R4", 14, 2);
  computerStarter(5, "R5", 14, 4);
  computerStarter(6, "R6", 14, 5);
  // One draw and one block: of the three horses whose names match a stable, just the player's own
  // entry counts.
  f.random.add(0.0);
  notices();
  block([&] {
    EXPECT_EQ(ownerLine(5), "hat als 6. das Ziel erreicht.");
    // The computer's ZWILLING earned 4500 DM in third place; none of it may reach the player.
    EXPECT_EQ(ownerLine(7), "von DM 0");
  });
  run();
  EXPECT_EQ(state.horse(2, 1), favourite);
  EXPECT_FLOAT_EQ(state.player(2).cash, 1000);
  EXPECT_FLOAT_EQ(state.player(2).trainerValue, 50);
  EXPECT_FLOAT_EQ(state.player(1).cash, 1000);
  for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(state.jockey(2, j).value, 40);
}

TEST_F(ResultTest, TwoHorsesOfOneNameTakeOneEntryEach) {
  // Both of ANNA's ZWILLING ran: entry A came second, entry B won.
  state.playerCount = 1;
  // The two are alike in every value, so nothing tells which ran as which entry. What must hold is
  // that each entry is used once: both prizes are paid and neither horse changes twice.
  horse(1, 1, "ZWILLING");
  horse(1, 2, "ZWILLING");
  rides(1, 1, 1);
  rides(1, 2, 2);
  starter(1, playerEntry("ZWILLING", 1, 20, 40), 4, 2);
  starter(2, playerEntry("ZWILLING", 2, 20, 40), 7, 1);
  for (int k = 3; k <= 6; ++k) computerStarter(k, "R" + std::to_string(k), 14, k);
  f.random.add({0.0, 0.0});
  notices();
  // With nothing to tell them apart, slot 1 is given the winning entry here.
  block([&] { EXPECT_EQ(ownerLine(5), "hat als 1. das Ziel erreicht."); });
  block([&] { EXPECT_EQ(ownerLine(5), "hat als 2. das Ziel erreicht."); });
  run();
  EXPECT_FLOAT_EQ(state.player(1).cash, 1000 + 13500 + 7500);
  // Each horse changed once: value 20 + 3 (winner: (25 + 7) / 10) and
  // 20 + 1 (second: (20 - 4) / 10), health 90 - (floor(15 x 50 / 70) + 13)
  // = 67 for both.
  EXPECT_FLOAT_EQ(state.horse(1, 1).value, 23);
  EXPECT_FLOAT_EQ(state.horse(1, 2).value, 21);
  EXPECT_FLOAT_EQ(state.horse(1, 1).health, 67);
  EXPECT_FLOAT_EQ(state.horse(1, 2).health, 67);
  // The riders go by entry even so: jockey 1 rode the horse that came second, although slot 1
  // received the win.
  EXPECT_FLOAT_EQ(state.jockey(1, 1).value, 40);  // entry A: change 1, halved to 0
  EXPECT_FLOAT_EQ(state.jockey(1, 2).value, 41);  // entry B: change 3, halved to 1
}

TEST_F(ResultTest, TwinsThatBothRanTakeTheEntriesWithTheirValues) {
  // Slot 1 ran as entry A and came second; slot 2 ran as entry B and won.
  state.playerCount = 1;
  // Now the horses differ in value and true form, and the entries carry the same pairs. The match
  // has to follow these values, so slot 1 gets the second place this time.
  horse(1, 1, "ZWILLING").trueForm = 5;
  horse(1, 2, "ZWILLING").value = 30;
  state.horse(1, 2).trueForm = 7;
  rides(1, 1, 1);
  rides(1, 2, 2);
  starter(1, playerEntry("ZWILLING", 1, 20, 40), 4, 2);
  RaceEntry second = playerEntry("ZWILLING", 2, 30, 40);
  second.trueForm = 7;
  starter(2, second, 7, 1);
  for (int k = 3; k <= 6; ++k) computerStarter(k, "R" + std::to_string(k), 14, k);
  f.random.add({0.0, 0.0});
  notices();
  block([&] { EXPECT_EQ(ownerLine(5), "hat als 2. das Ziel erreicht."); });
  block([&] { EXPECT_EQ(ownerLine(5), "hat als 1. das Ziel erreicht."); });
  run();
  EXPECT_FLOAT_EQ(state.horse(1, 1).value, 21);  // (20 - 4) / 10
  EXPECT_FLOAT_EQ(state.horse(1, 2).value, 33);  // (25 + 7) / 10
}

// Of two horses of one name only one ran: the race's changes go to the one
// whose value and true form the entry carries, whichever slot it stands in.
struct TwinCase {
  const char* label;
  int ranSlot;
};

// Found by the test library through the type's namespace; it prints the label when a case fails.
void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.label; }

class TwinTest : public ResultTest, public ::testing::WithParamInterface<TwinCase> {};

TEST_P(TwinTest, OnlyTheTwinThatRanChanges) {
  const int ran = GetParam().ranSlot;
  // Turns slot 1 into 2 and 2 into 1.
  const int stayed = 3 - ran;
  state.playerCount = 1;
  horse(1, 1, "ZWILLING");
  horse(1, 2, "ZWILLING");
  state.horse(1, ran).trueForm = 5;  // as entered: value 20, true form 5
  // Value and true form both differ from the entry's 20 and 5, so this horse cannot be taken for
  // the one that ran.
  state.horse(1, stayed).value = 30;
  state.horse(1, stayed).trueForm = 7;
  const Horse atHome = state.horse(1, stayed);
  rides(1, 1, 1);
  starter(1, playerEntry("ZWILLING", 1, 20, 40), 4, 2);
  for (int k = 2; k <= 6; ++k) computerStarter(k, "R" + std::to_string(k), 7, k == 2 ? 1 : k);
  f.random.add(0.0);
  notices();
  block([&] {
    EXPECT_EQ(ownerLine(4), "ZWILLING");
    EXPECT_EQ(ownerLine(8), "Wertsteigerung:  1");  // (5 x 4 - 4) / 10
    EXPECT_EQ(at(19, 33, 4), "  21");
  });
  run();
  // The whole horse is compared, so a change to any value of the twin that stayed at home fails
  // the test.
  EXPECT_EQ(state.horse(1, stayed), atHome);
  EXPECT_FLOAT_EQ(state.horse(1, ran).value, 21);
  EXPECT_FLOAT_EQ(state.horse(1, ran).strength, 55);
  EXPECT_FLOAT_EQ(state.horse(1, ran).health, 67);
}

INSTANTIATE_TEST_SUITE_P(OneOfTwoEntered, TwinTest,
                         ::testing::Values(TwinCase{"FirstRan", 1}, TwinCase{"SecondRan", 2}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korven
