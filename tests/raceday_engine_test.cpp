/*
 * Checks the race engine in stages: sorting the field and placing it on the grid, a whole turn
 * with its screens, and the advance that the tactic half of a turn gives each starter. The tests
 * write starters straight into the race state and feed a fixed list of random draws, so the
 * expected steps can be worked out by hand. Draws are used up in order, which makes their number
 * and order part of what is tested. Screens are captured from inside the key source, at the moment
 * the engine waits for a key.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "raceday/engine.h"
#include "raceday/tactics.h"
#include "raceday/track.h"
#include "support/race_field.h"

namespace korven {
namespace {

using testing::KeyLog;
using testing::messageArea;
using testing::RaceTest;

// Two characters are enough to tell P1 to P8 apart and drop the padding of the stored names.
std::vector<std::string> namesInOrder(const RaceState& race) {
  std::vector<std::string> names;
  for (int k = 1; k <= race.starterCount; ++k) names.push_back(firstChars(race.starter(k).entry.name, 2));
  return names;
}

class StartOrder : public RaceTest {
 protected:
  void SetUp() override {
    // Two pairs of equal odds, P2 and P5 at 3, P1 and P3 at 7, show whether the sort keeps file
    // order among equals.
    const float odds[] = {7, 3, 7, 1, 3, 12};
    race.starterCount = 6;
    for (int k = 1; k <= 6; ++k) starter(k).entry = testing::computerHorse("P" + std::to_string(k), odds[k - 1]);
  }
};

TEST_F(StartOrder, FavouritesFirstKeepingEqualOddsInFileOrder) {
  makeStartOrder(race, StartRule::Favourites);
  EXPECT_EQ(namesInOrder(race), (std::vector<std::string>{"P4", "P2", "P5", "P1", "P3", "P6"}));
}

TEST_F(StartOrder, OutsidersFirstUnderAnyOtherRule) {
  for (StartRule rule : {StartRule::Outsiders, StartRule::Unset}) {
    // makeStartOrder rearranges the starters in place, so the field is laid down afresh; otherwise
    // the second rule would be tested on an already sorted field.
    SetUp();
    makeStartOrder(race, rule);
    // Not the favourites' order reversed: P1 still comes before P3 and P2 before P5, because equal
    // odds keep file order in both directions.
    EXPECT_EQ(namesInOrder(race), (std::vector<std::string>{"P6", "P1", "P3", "P2", "P5", "P4"}))
        << static_cast<int>(rule);
  }
}

TEST_F(StartOrder, StartGridPlacesAndLetters) {
  race.starterCount = 8;
  starter(7).entry = testing::computerHorse("P7");
  starter(8).entry = testing::computerHorse("P8");
  placeOnStartGrid(race);
  struct Place {
    int cell, lane, row, column;
  };
  // Three starters share a column, one in each lane, and the front column is filled first: 1 to 3
  // on cells 7 to 9, 4 to 6 on cells 4 to 6, the rest from cell 1. Each column back lies two
  // screen columns to the left. With eight starters the last place, lane 3 of the rear column,
  // stays empty.
  const Place places[] = {{7, 1, 18, 36}, {8, 2, 20, 36}, {9, 3, 22, 36}, {4, 1, 18, 34},
                          {5, 2, 20, 34}, {6, 3, 22, 34}, {1, 1, 18, 32}, {2, 2, 20, 32}};
  for (int k = 1; k <= 8; ++k) {
    const Starter& s = starter(k);
    const Place& p = places[k - 1];
    EXPECT_EQ(s.startPosition, k);
    // 65 is the character code of A, so the first starter is A and the eighth H.
    EXPECT_EQ(s.symbol, 64 + k);
    EXPECT_EQ(s.section, Section::StartStraight);
    EXPECT_EQ(s.cell, cellTenths(p.cell)) << k;
    EXPECT_EQ(s.lane, p.lane) << k;
    EXPECT_EQ(cellSquare(s.cell), (ScreenSquare{p.row, p.column})) << k;
  }
}

// Thrown by the key source to leave setUpRace at its first key wait, as the race would otherwise
// run on and ask for more keys and draws.
struct StopRace {};

TEST_F(StartOrder, RaceScreenAtTheFirstKeyWait) {
  ctx.state.startRule = StartRule::Favourites;
  ctx.state.advanceByChance = AdvanceRule::ByValue;
  // Starter 4 has the lowest odds, so it leads the table as A. Its 16-letter name shows the cut to
  // nine characters, and its five different values show which column each one lands in.
  starter(4).entry.name = padName("DONNERWETTERCHEN");
  starter(4).entry.strength = 61;
  starter(4).entry.condition = 7;
  starter(4).entry.startSkill = 2;
  starter(4).entry.sprintSkill = 3;
  starter(4).entry.endSpurtSkill = 10;
  std::string screen;
  console.setKeySource([&]() -> std::string {
    screen = console.screenText();
    throw StopRace{};
  });
  EXPECT_THROW(setUpRace(ctx), StopRace);
  const std::string expected =
      "┌───────────────────────────┐ ┌─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┐\n"
      "│                           │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │\n"
      "└───────────────────────────┘ ├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤\n"
      "┌───────────────────────────┐ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │\n"
      "│PFERD      K KR KO ST SP EN│ ├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤\n"
      "│                           │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │\n"
      "│DONNERWETT A 61  7  2  3 10│ ├─┼─┼─┼─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┼─┼─┼─┤\n"
      "│P2         B 50 50  0  0  0│ │ │ │ │                                   │ │ │ │\n"
      "│P5         C 50 50  0  0  0│ ├─┼─┼─┤                                   ├─┼─┼─┤\n"
      "│P1         D 50 50  0  0  0│ │ │ │ │                                   │ │ │ │\n"
      "│P3         E 50 50  0  0  0│ ├─┼─┼─┤                                   ├─┼─┼─┤\n"
      "│P6         F 50 50  0  0  0│ │ │ │ │                                   │ │ │ │\n"
      "│                           │ ├─┼─┼─┤                                   ├─┼─┼─┤\n"
      "│                           │ │ │ │ │                                   │ │ │ │\n"
      "│                           │ ├─┼─┼─┤                                   ├─┼─┼─┤\n"
      "│                           │ │ │ │ │                                   │ │ │ │\n"
      "└───────────────────────────┘ ├─┼─┼─┼─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┼─┼─┼─┤\n"
      "┌───────────────────────────┐ │ │D│A│ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │\n"
      "│Bitte Taste drücken ...    │ ├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤\n"
      "│                           │ │ │E│B│ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │\n"
      "│                           │ ├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤\n"
      "│                           │ │ │F│C│ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │\n"
      "└───────────────────────────┘ └─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┘\n\n";
  EXPECT_EQ(screen, expected);
  EXPECT_EQ(console.colours(18, 36), (std::pair<int, int>{14, 1}));
  EXPECT_EQ(console.colours(25, 80), (std::pair<int, int>{14, 1}));
}

// A later turn with one starter already home, one dropped out and one
// computer horse two steps from the finish: the tactic table, the move
// table, the arrival message, the result list and the finish mark.
TEST_F(StartOrder, TurnWithAnArrivalShowsTheTablesAndTheMessage) {
  race.starterCount = 3;
  ctx.state.advanceByChance = AdvanceRule::ByValue;
  starter(1).entry = testing::computerHorse("ERSTER");
  starter(2).entry = testing::computerHorse("MATT");
  starter(3).entry = testing::computerHorse("WIND");
  // The two finished starters are set up by hand, and the two counts below have to agree with
  // them: WIND's arrival place 2 follows from one earlier arrival.
  testing::placeStarter(race, 1, cellTenths(1100), 5, 1);
  starter(1).arrivalPlace = 1;
  starter(1).finishPlace = 1;
  testing::placeStarter(race, 2, cellTenths(100), 6, 0);
  starter(2).droppedOut = 1;
  starter(2).finishPlace = 3;
  starter(2).lane = 0;
  testing::placeStarter(race, 3, cellTenths(214), 5, 1);  // square (18, 74)
  race.arrivedCount = 1;
  race.droppedCount = 1;
  drawRaceScreen(ctx);
  // End-spurt draw, computer whip bonus 1, exhaustion 1: 3 + 1 steps, +3 for
  // a slow field.
  random.add({0.0, 0.0, 0.0});
  std::vector<std::vector<std::string>> waits;
  // Runs at each key wait: it stores the table rows, the message, the track around WIND and the
  // finish mark, then answers with a space. The number of entries in waits is therefore the number
  // of key waits in the turn.
  console.setKeySource([&] {
    std::vector<std::string> rows;
    for (int row = 5; row <= 9; ++row) rows.push_back(console.text(row, 2, 27));
    rows.push_back(messageArea(console));
    rows.push_back(console.text(18, 74, 5));
    std::string mark;
    for (int row = 19; row <= 22; ++row) mark += console.text(row, 78, 1);
    rows.push_back(mark);
    waits.push_back(rows);
    return std::string(" ");
  });

  // No further turn is due: with WIND home, two arrivals and one drop-out account for all three
  // starters.
  EXPECT_FALSE(raceTurn(ctx, false));
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(waits[0], (std::vector<std::string>{
                          "PFERD      K KR KO ST SP EN",
                          "                           ",
                          "ERSTER     A im Ziel       ",
                          "MATT       B  ausgeschieden",
                          "WIND       C 50 50  0  0  0",
                          "Bitte Taste drücken ...|||",
                          "C│ │ ",
                          "─ ─ ",  // no finish mark before the first step
                      }));
  // One of WIND's 7 steps is already off the move table when the arrival message waits. The steps
  // still left are given up on arrival, so advance ends at 0.
  EXPECT_EQ(waits[1], (std::vector<std::string>{
                          "PFERD      K  VORRÜCKEN    ",
                          "                           ",
                          "ERSTER     A im Ziel       ",
                          "MATT       B ausgeschieden ",
                          "WIND       C       6       ",
                          "WIND|hat als  2. das Ziel|erreicht.|Bitte Taste drücken.",
                          " │ │ ",
                          "ZIEL",
                      }));
  const Starter& s = starter(3);
  EXPECT_EQ(s.arrivalPlace, 2);
  EXPECT_EQ(s.finishPlace, 2);
  EXPECT_EQ(s.advance, 0);
  EXPECT_EQ(s.cell, cellTenths(1200));
  EXPECT_EQ(race.finishName[2], padName("WIND"));
  EXPECT_EQ(race.stepsLeft, 0);
  EXPECT_EQ(console.text(9, 40, 24), " 2. " + padName("WIND"));
  EXPECT_EQ(console.text(18, 78, 1), " ");
  EXPECT_EQ(testing::messageArea(console), "|||");
  // The move table goes whole, the tail of the drop-out's text with it.
  for (int row = 5; row <= 9; ++row) EXPECT_EQ(console.text(row, 2, 27), std::string(27, ' ')) << row;
  EXPECT_EQ(random.left(), 0u);
}

// Starters in the right-hand band, where nobody is asked anything: with
// strength 50, form 10 and no jockey the race speed is 10, so a horse of
// value 10a + 5 brings a raw advance of a.
class Pace : public RaceTest {
 protected:
  void field(std::initializer_list<int> raw, AdvanceRule byChance = AdvanceRule::ByValue) {
    ctx.state.advanceByChance = byChance;
    int k = 0;
    for (int a : raw) {
      ++k;
      race.starterCount = k;
      RaceEntry e = testing::computerHorse("P" + std::to_string(k));
      // The raw advance is speed times value over 100, cut to a whole number. For a = 5 that is 10
      // x 55 / 100 = 5.5, so 5; the added 5 keeps the result half a step away from the next whole
      // number.
      e.value = static_cast<float>(10 * a + 5);
      e.trueForm = 10;
      e.jockeyValue = 0;
      e.condition = 90;
      starter(k).entry = e;
      testing::placeStarter(race, k, cellTenths(67 + 3 * k), 2, 1);
    }
  }
  std::vector<int> advances() {
    std::vector<int> out;
    for (int k = 1; k <= race.starterCount; ++k) out.push_back(starter(k).advance);
    return out;
  }
};

// Raw advances are first held between 1 and 9, then raised by their sum: 3 steps up to 14, 2 from
// 15 to 30, none from 31. The cases sit on both sides of each limit. In the last one 12, 0, 5
// become 9, 1, 5 with sum 15, and 9 + 2 is held at 9 again.
TEST_F(Pace, LaterTurnsClampAndBoostBySum) {
  struct Case {
    std::vector<int> raw, expected;
  };
  for (const Case& c : std::vector<Case>{
           {{5, 5, 5}, {7, 7, 7}},            // sum 15: +2
           {{5, 5, 4}, {8, 8, 7}},            // sum 14: +3
           {{9, 9, 9, 4}, {9, 9, 9, 4}},      // sum 31: nothing
           {{9, 9, 9, 3}, {9, 9, 9, 5}},      // sum 30: +2, held at 9
           {{12, 0, 5}, {9, 3, 7}},           // clamped to 9, 1, 5 first
       }) {
    // A race day of its own for each case, so no starters or draws carry over from the one before.
    // The fixture's field() can't be used here, as it fills the fixture's race.
    testing::RaceDay t;
    t.ctx.state.advanceByChance = AdvanceRule::ByValue;
    for (size_t i = 0; i < c.raw.size(); ++i) {
      const int k = static_cast<int>(i) + 1;
      t.race.starterCount = k;
      RaceEntry e = testing::computerHorse("P");
      e.value = static_cast<float>(10 * c.raw[i] + 5);
      e.trueForm = 10;
      e.jockeyValue = 0;
      e.condition = 90;
      t.starter(k).entry = e;
      testing::placeStarter(t.race, k, cellTenths(67 + 3 * k), 2, 1);
      t.random.add(0.0);
    }
    tacticHalf(t.ctx, false);
    std::vector<int> got;
    for (int k = 1; k <= t.race.starterCount; ++k) got.push_back(t.starter(k).advance);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(t.random.left(), 0u);
  }
}

// 2 x 100 / 100 gives 2 steps and 4 x 150 / 100 gives 6. The penalty for poor form may take the
// first starter down to 1 but no lower.
TEST_F(Pace, FormPenaltyKeepsOneStep) {
  field({5, 5, 5});
  starter(1).entry.trueForm = 2;  // race speed 2: value 100 brings 2
  starter(1).entry.value = 100;
  starter(2).entry.trueForm = 4;  // race speed 4: value 150 brings 6, less 1
  starter(2).entry.value = 150;
  random.add({0.0, 0.0, 0.0});
  tacticHalf(ctx, false);
  EXPECT_EQ(advances(), (std::vector<int>{1 + 3, 5 + 3, 5 + 3}));  // sum 11
}

TEST_F(Pace, ChanceRuleDrawsAfterEachStartersTactic) {
  field({1, 5, 9}, AdvanceRule::ByChance);
  // Chance picks from 1 up to the raw advance: 5 x 0.5 = 2.5 is cut to 2, plus 1 makes 3. If all
  // exhaustion draws came first, the 0.5 would go to starter 1 and every starter would end on 4.
  random.add({0.0, 0.99, 0.0, 0.5, 0.0, 0.0});  // exhaustion and chance, starter by starter
  tacticHalf(ctx, false);
  EXPECT_EQ(advances(), (std::vector<int>{1 + 3, 3 + 3, 1 + 3}));
  EXPECT_EQ(random.left(), 0u);
}

TEST_F(Pace, FirstTurnAddsTwoWithoutEveningOrPenalty) {
  // Start speed with strength 50, form 10 and no jockey: 50, halved to 25.
  field({0, 0, 0, 0}, AdvanceRule::ByChance);
  const float values[] = {48, 1, 20, 100};
  for (int k = 1; k <= 4; ++k) {
    starter(k).entry.value = values[k - 1];
    starter(k).entry.condition = 0;
    testing::placeStarter(race, k, cellTenths(k), 1, 1);
  }
  starter(4).entry.trueForm = 2;  // start speed 10, halved to 5
  random.add({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // coin, luck, exhaustion each
  tacticHalf(ctx, true);
  // 25 x 48 / 100 = 12 is held at 9, and 25 x 1 / 100 is cut to 0 and ends on 2; a later turn
  // would lift that 0 to 1 before adding. Starter 4 has poor form but keeps its full 5 + 2. Three
  // draws each leave none for the chance rule, although it is set.
  EXPECT_EQ(advances(), (std::vector<int>{9, 2, 7, 7}));
  EXPECT_EQ(random.left(), 0u);
}

TEST_F(Pace, DroppedOutStarterAddsNothing) {
  field({5, 5, 5});
  starter(2).entry.strength = 4;
  starter(2).entry.condition = 0;
  KeyLog keys{console};
  keys.add({" "});
  random.add({0.0, 0.0, 0.0});
  tacticHalf(ctx, false);
  EXPECT_EQ(starter(2).droppedOut, 1);
  // The sum shows that the drop-out's 5 steps are left out: with them it would be 15, and the
  // others would gain only 2 and end on 7.
  EXPECT_EQ(advances(), (std::vector<int>{8, 0, 8}));  // sum 10: +3
}

TEST_F(Pace, RaceWhereEverybodyDropsOutEndsAfterTheTacticHalf) {
  ctx.state.startRule = StartRule::Favourites;
  ctx.state.advanceByChance = AdvanceRule::ByValue;
  race.starterCount = 6;
  for (int k = 1; k <= 6; ++k) {
    // Odds rising with k keep the start order equal to the file order, so the starters drop out in
    // the order 1 to 6.
    RaceEntry e = testing::computerHorse("MUEDE " + std::to_string(k), static_cast<float>(k));
    e.strength = 4;
    e.condition = 0;
    starter(k).entry = e;
  }
  // First turn: coin, luck, exhaustion per starter; second turn: exhaustion.
  for (int i = 0; i < 6 * 3 + 6; ++i) random.add(0.0);
  KeyLog keys{console};
  // Six of the eight keys answer the drop-out messages, one for each starter.
  keys.add({" ", " ", " ", " ", " ", " ", " ", " "});
  setUpRace(ctx);
  EXPECT_EQ(keys.left(), 0u);
  EXPECT_EQ(random.left(), 0u);
  EXPECT_EQ(race.arrivedCount, 0);
  EXPECT_EQ(race.droppedCount, 6);
  for (int k = 1; k <= 6; ++k) {
    // Drop-outs fill the places from the back: the first to go gets place 6, and MUEDE 6, the
    // last, gets place 1 without arriving.
    EXPECT_EQ(starter(k).finishPlace, 7 - k);
    EXPECT_EQ(race.finishName[7 - k], starter(k).entry.name);
  }
  EXPECT_EQ(keys.seen().back(), "MUEDE 6|hat keine Kraft mehr,|das Rennen zu beenden|und scheidet aus.");
  // No move table was drawn after the tactic half, and no letter is left.
  EXPECT_EQ(console.text(5, 2, 27), std::string(27, ' '));
  for (int row = 1; row <= 23; ++row)
    for (int column = 31; column <= 79; ++column) {
      const std::string ch = console.text(row, column, 1);
      // Spaces sort below A and the frame characters, whose UTF-8 bytes are high, above H, so only
      // letters fail. The scan takes in the middle of the track, where arrivals are listed, so a
      // drop-out's name there would fail too: MUEDE contains D and E.
      EXPECT_FALSE(ch >= "A" && ch <= "H") << row << "," << column;
    }
}

}  // namespace
}  // namespace korven
