/*
 * Plays single turns through turnAdvance with scripted draws and keys, then compares the steps
 * granted, the horse's remaining strength, condition and skills, and the texts shown at the
 * prompts. Draws are consumed in a fixed order, so a list such as {0.0, 0.99, 0.99} fixes both
 * which decisions are made and how they turn out. The flag true means the start of the race; with
 * false, the section decides between spurt, whip and home straight tactics. Tests built on tables
 * create a fresh race day per row, so costs and leftover draws do not carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raceday/tactics.h"
#include "raceday/track.h"
#include "support/race_field.h"

namespace korven {
namespace {

using testing::KeyLog;
using testing::messageArea;
using testing::RaceTest;

// One starter (or a few) in a given section, with the draws and keys of a test.
class Tactics : public RaceTest {
 protected:
  // Built after the inherited console it hooks into. It records the message area once per key
  // read, so an empty seen() proves that no question came up.
  KeyLog keys{console};

  // The section, 1 to 5, indexes the cell table directly; element 0 is filler. The old entry is
  // replaced whole, so skills must be set on e before the call.
  Starter& put(int k, const RaceEntry& e, int section) {
    race.starterCount = std::max(race.starterCount, k);
    starter(k).entry = e;
    const int cells[] = {0, 10, 700, 1000, 1450, 1900};
    // Starters stand three cells apart: in section 4, k = 1 gets cell 146 and k = 2 cell 149.
    testing::placeStarter(race, k, cellTenths(cells[section] / 10 + k * 3 - 2), section, 1);
    return starter(k);
  }
  // Has no start, sprint or end-spurt skill; a test that wants those questions sets the skill on
  // the returned entry.
  RaceEntry player(float strength = 50, float condition = 50) {
    RaceEntry e = testing::playerHorse("BLITZ");
    e.strength = strength;
    e.condition = condition;
    return e;
  }
  RaceEntry computer(float strength = 50, float condition = 50) {
    RaceEntry e = testing::computerHorse("WIND");
    e.strength = strength;
    e.condition = condition;
    return e;
  }
  // Catches a branch that took fewer draws than planned, which the results alone can hide because
  // a draw of 0.0 often adds nothing.
  void allDrawsUsed() { EXPECT_EQ(random.left(), 0u) << "draws left over"; }
};

// Four empty message lines joined by bars: the state once a question is answered and wiped.
const std::string blankLines = "|||";

// Start speed of the standard horse is 30, halved with luck 15 + floor(15r);
// with value 50 that gives 7 steps at r = 0. Its race speed 7.5 gives 3.

TEST_F(Tactics, PlayerWithoutStartSkillStartsNormallyWithoutAQuestion) {
  put(1, player(), 1);
  // Luck, then exhaustion, which costs one point even at 0.0.
  random.add({0.0, 0.0});
  turnAdvance(ctx, 1, true);
  EXPECT_EQ(starter(1).advance, 7);
  EXPECT_EQ(starter(1).entry.condition, 49);
  EXPECT_TRUE(keys.seen().empty());
  allDrawsUsed();
}

TEST_F(Tactics, PlayerImprovesTheStartAfterAnIgnoredKey) {
  RaceEntry e = player();
  e.startSkill = 7;
  put(1, e, 1);
  // Two keys, hence the question twice: x is passed over without a message, and a capital J counts
  // as yes.
  keys.add({"x", "J"});
  random.add({0.0, 0.99, 0.99});  // luck, bonus 0..7, exhaustion 1..5
  turnAdvance(ctx, 1, true);
  const std::string question = "Möchten Sie den Start von|BLITZ|verbessern (j)a (n)ein ?|";
  EXPECT_EQ(keys.seen(), (std::vector<std::string>{question, question}));
  EXPECT_EQ(starter(1).advance, 14);
  // Improving the start halves the skill and rounds down. It also costs 10 condition, to which
  // exhaustion adds 5 here: 50 - 10 - 5 = 35.
  EXPECT_EQ(starter(1).entry.startSkill, 3);
  EXPECT_EQ(starter(1).entry.condition, 35);
  EXPECT_EQ(messageArea(console), blankLines);
  allDrawsUsed();
}

TEST_F(Tactics, PlayerKeepsTheStartNormal) {
  RaceEntry e = player();
  e.startSkill = 7;
  put(1, e, 1);
  keys.add({"n"});
  random.add({0.5, 0.0});
  turnAdvance(ctx, 1, true);
  EXPECT_EQ(starter(1).advance, 11);  // 15 + floor(7.5) = 22
  EXPECT_EQ(starter(1).entry.startSkill, 7);
  EXPECT_EQ(starter(1).entry.condition, 49);
  allDrawsUsed();
}

// One computer decision: the horse before the turn, its draws in order, and the results. skill is
// the start skill or the sprint skill, depending on the test.
struct ComputerCase {
  float condition, skill;
  std::vector<double> draws;
  int advance;
  float conditionAfter, skillAfter;
};

// The first two rows need no coin, so their draws are luck, bonus and exhaustion; in the others a
// coin comes first, and 0.5 is already a yes. Row one: 7 + floor(3 * 0.99) = 9 steps, condition 71
// - 10 - 1 = 60. The last row has a high skill and a favourable coin, but condition 50 is not
// above 50.
TEST_F(Tactics, ComputerStartRules) {
  const std::vector<ComputerCase> cases = {
      {71, 2, {0, 0.99, 0}, 9, 60, 1},        // fresh horse improves
      {70, 6, {0, 0.99, 0}, 13, 59, 3},       // start skill above 5 and condition above 50
      {70, 5, {0.5, 0, 0.99, 0}, 12, 59, 2},  // the coin says yes
      {51, 0, {0.4, 0, 0}, 7, 50, 0},         // the coin says no
      {50, 9, {0.5, 0, 0}, 7, 49, 9},         // too tired for any rule
  };
  for (const ComputerCase& c : cases) {
    testing::RaceDay t;
    RaceEntry e = computer(50, c.condition);
    e.startSkill = c.skill;
    t.race.starterCount = 1;
    t.starter(1).entry = e;
    testing::placeStarter(t.race, 1, cellTenths(7), 1, 1);
    for (double r : c.draws) t.random.add(r);
    turnAdvance(t.ctx, 1, true);
    EXPECT_EQ(t.starter(1).advance, c.advance) << c.condition << "/" << c.skill;
    EXPECT_EQ(t.starter(1).entry.condition, c.conditionAfter) << c.condition << "/" << c.skill;
    EXPECT_EQ(t.starter(1).entry.startSkill, c.skillAfter) << c.condition << "/" << c.skill;
    EXPECT_EQ(t.random.left(), 0u) << c.condition << "/" << c.skill;
  }
}

TEST_F(Tactics, PlayerWithoutSprintSkillIsNotAskedToSpurt) {
  put(1, player(), 1);
  random.add({0.0});
  turnAdvance(ctx, 1, false);
  EXPECT_EQ(starter(1).advance, 3);
  EXPECT_TRUE(keys.seen().empty());
  allDrawsUsed();
}

TEST_F(Tactics, ASpurtWithTheLastSprintPointEndsTheQuestions) {
  RaceEntry e = player();
  e.sprintSkill = 1;
  put(1, e, 3);
  keys.add({"j"});
  // Bonus floor(2 * 0.99) = 1, then exhaustion 1. The spurt itself costs 5 condition, so 50 ends
  // at 44.
  random.add({0.99, 0.0});
  turnAdvance(ctx, 1, false);
  EXPECT_EQ(keys.seen(), (std::vector<std::string>{"Soll BLITZ|einen Spurt einlegen?|(j)a (n)ein|"}));
  EXPECT_EQ(starter(1).advance, 4);
  EXPECT_EQ(starter(1).entry.sprintSkill, 0);
  EXPECT_EQ(starter(1).entry.condition, 44);
  EXPECT_EQ(messageArea(console), blankLines);

  random.add({0.0});
  turnAdvance(ctx, 1, false);
  EXPECT_EQ(keys.seen().size(), 1u);
  EXPECT_EQ(starter(1).advance, 3);
  allDrawsUsed();
}

// A spurt adds 0 up to the sprint skill in steps, uses up one skill point and costs 5 condition
// besides exhaustion. The draw d comes first unless the skill is 0 or the second row's rule
// applies. Third row: d = 1, bonus 5, so 3 + 5 = 8 steps and condition 41 - 5 - 1 = 35.
TEST_F(Tactics, ComputerSpurtRules) {
  const std::vector<ComputerCase> cases = {
      {90, 0, {0}, 3, 89, 0},            // no sprint skill, no spurt
      {51, 6, {0.99, 0}, 9, 45, 5},      // skill above 5 and condition above 50
      {41, 5, {0.4, 0.99, 0}, 8, 35, 4}, // the draw d = 1 and condition above 40
      {40, 5, {0.4, 0}, 3, 39, 5},       // d = 1 but condition 40
      {60, 5, {0.1, 0}, 3, 59, 5},       // d = 0
  };
  for (const ComputerCase& c : cases) {
    testing::RaceDay t;
    RaceEntry e = computer(50, c.condition);
    e.sprintSkill = c.skill;
    t.race.starterCount = 1;
    t.starter(1).entry = e;
    testing::placeStarter(t.race, 1, cellTenths(20), 1, 2);
    for (double r : c.draws) t.random.add(r);
    turnAdvance(t.ctx, 1, false);
    EXPECT_EQ(t.starter(1).advance, c.advance) << c.condition << "/" << c.skill;
    EXPECT_EQ(t.starter(1).entry.condition, c.conditionAfter) << c.condition << "/" << c.skill;
    EXPECT_EQ(t.starter(1).entry.sprintSkill, c.skillAfter) << c.condition << "/" << c.skill;
    EXPECT_EQ(t.random.left(), 0u) << c.condition << "/" << c.skill;
  }
}

// Below the limit neither a key nor a decision draw is used, even at the computer's condition of
// 90. Half of 4.9 is 2.45, hence 2 steps.
TEST_F(Tactics, NoWhipBelowStrength25ForPlayerOrComputer) {
  put(1, player(24, 50), 4);
  put(2, computer(24, 90), 4);
  random.add({0.0, 0.0});
  turnAdvance(ctx, 1, false);
  turnAdvance(ctx, 2, false);
  EXPECT_TRUE(keys.seen().empty());
  EXPECT_EQ(starter(1).advance, 2);  // race speed 4.9
  EXPECT_EQ(starter(2).advance, 2);
  EXPECT_EQ(starter(1).entry.strength, 24);
  EXPECT_EQ(starter(2).entry.strength, 24);
  allDrawsUsed();
}

TEST_F(Tactics, PlayerWhipsOnTheLeftSide) {
  put(1, player(25, 50), 4);
  keys.add({"J"});
  // Whip bonus floor(4 * 0.99) = 3, then exhaustion 1. The whip costs 5 strength and 5 condition.
  random.add({0.99, 0.0});
  turnAdvance(ctx, 1, false);
  EXPECT_EQ(keys.seen(), (std::vector<std::string>{"Wollen Sie die Peitsche bei|BLITZ|einsetzen (j)a (n)ein ?|"}));
  EXPECT_EQ(starter(1).advance, 2 + 3);
  EXPECT_EQ(starter(1).entry.strength, 20);
  EXPECT_EQ(starter(1).entry.condition, 44);
  EXPECT_EQ(messageArea(console), blankLines);
  allDrawsUsed();
}

// At condition 41 the list starts with the bonus, at 40 and 30 with d. In the second row the bonus
// is 0, so the steps look normal and just the lost strength and condition reveal the whip.
TEST_F(Tactics, ComputerWhipRules) {
  struct Case {
    float condition;
    std::vector<double> draws;
    int advance;
    float strengthAfter, conditionAfter;
  };
  for (const Case& c : std::vector<Case>{
           {41, {0.99, 0}, 6, 45, 35},    // condition above 40: bonus floor(4r) = 3
           {40, {0.4, 0, 0}, 3, 45, 34},  // d = 1 and condition above 30, bonus 0
           {30, {0.4, 0}, 3, 50, 29},     // d = 1 but condition 30
       }) {
    testing::RaceDay t;
    t.race.starterCount = 1;
    t.starter(1).entry = computer(50, c.condition);
    testing::placeStarter(t.race, 1, cellTenths(145), 4, 1);
    for (double r : c.draws) t.random.add(r);
    turnAdvance(t.ctx, 1, false);
    EXPECT_EQ(t.starter(1).advance, c.advance) << c.condition;
    EXPECT_EQ(t.starter(1).entry.strength, c.strengthAfter) << c.condition;
    EXPECT_EQ(t.starter(1).entry.condition, c.conditionAfter) << c.condition;
    EXPECT_EQ(t.random.left(), 0u) << c.condition;
  }
}

const std::string homeQuestion = "Soll BLITZ|mit (E)ndspurt, (P)eitsche|(B)eidem oder (N)ormal|weiterlaufen?";
const std::string tooWeak = "Sie haben nicht genug|Kraft und Kondition.||";
const std::string noEndSpurt = "Sie haben keinen Endspurt|trainiert.||";

// A refusal waits for a key of its own, hence the blanks after p and B; x brings no message and no
// extra wait. Condition 29 tips the balance, as the next test whips with the same strength at 30.
// B is refused for weakness before the missing end spurt is mentioned.
TEST_F(Tactics, HomeStraightRefusesWhipAndBothWhenTooWeak) {
  put(1, player(4, 29), 5);
  keys.add({"p", " ", "B", " ", "x", "n"});
  // One end-spurt draw for the whole turn, not one per question, then exhaustion.
  random.add({0.0, 0.0});
  turnAdvance(ctx, 1, false);
  EXPECT_EQ(keys.seen(), (std::vector<std::string>{homeQuestion, tooWeak, homeQuestion, tooWeak, homeQuestion,
                                                   homeQuestion}));
  EXPECT_EQ(starter(1).advance, 1);  // race speed 2.9
  EXPECT_EQ(starter(1).entry.strength, 4);
  EXPECT_EQ(starter(1).entry.condition, 28);
  EXPECT_EQ(messageArea(console), blankLines);
  allDrawsUsed();
}

TEST_F(Tactics, HomeStraightWhipWithCondition30EvenWithStrength4) {
  put(1, player(4, 30), 5);
  keys.add({"P", " "});
  random.add({0.0, 0.99, 0.0});  // end-spurt draw, whip bonus 1 + 2, exhaustion
  turnAdvance(ctx, 1, false);
  EXPECT_EQ(keys.seen(), (std::vector<std::string>{
                             homeQuestion, "BLITZ|hat keine Kraft mehr,|das Rennen zu beenden|und scheidet aus."}));
  // 30 less 5 for the whip and 1 for exhaustion. Strength falls to 4 - 5 = -1 in the same turn,
  // and the blank key answers the drop-out message.
  EXPECT_EQ(starter(1).entry.condition, 24);
  // The whip took the last strength: the horse drops out.
  EXPECT_EQ(starter(1).entry.strength, -1);
  EXPECT_EQ(starter(1).droppedOut, 1);
  allDrawsUsed();
}

// Strength and condition of 50 pass the weakness check, so e and b fail on the missing skill
// alone.
TEST_F(Tactics, HomeStraightWithoutEndSpurtAsksAgain) {
  put(1, player(), 5);
  keys.add({"e", " ", "b", " ", "N"});
  random.add({0.0, 0.0});
  turnAdvance(ctx, 1, false);
  EXPECT_EQ(keys.seen(), (std::vector<std::string>{homeQuestion, noEndSpurt, homeQuestion, noEndSpurt, homeQuestion}));
  EXPECT_EQ(starter(1).advance, 3);
  allDrawsUsed();
}

// Draws in order: end spurt, luck for the halved speed, whip bonus for b, exhaustion. E gives 1 +
// 2 = 3 steps; b adds a whip bonus of 3. Both rows end at condition 44, so combining the two
// charges the 5 points once, and the whip's extra price is 5 strength.
TEST_F(Tactics, HomeStraightEndSpurtAndBoth) {
  struct Case {
    const char* key;
    std::vector<double> draws;
    int advance;
    float strengthAfter;
  };
  // End-spurt draw floor(3 * 0.5 + 1) = 2; the halved speed 3.75 gives 1.
  for (const Case& c : std::vector<Case>{{"E", {0.5, 0.0, 0.0}, 3, 50}, {"b", {0.5, 0.0, 0.99, 0.0}, 6, 45}}) {
    testing::RaceDay t;
    KeyLog log{t.console};
    RaceEntry e = player();
    e.endSpurtSkill = 3;
    t.race.starterCount = 1;
    t.starter(1).entry = e;
    testing::placeStarter(t.race, 1, cellTenths(190), 5, 1);
    log.add({c.key});
    for (double r : c.draws) t.random.add(r);
    turnAdvance(t.ctx, 1, false);
    EXPECT_EQ(t.starter(1).advance, c.advance) << c.key;
    EXPECT_EQ(t.starter(1).entry.endSpurtSkill, 1) << c.key;
    EXPECT_EQ(t.starter(1).entry.condition, 44) << c.key;
    EXPECT_EQ(t.starter(1).entry.strength, c.strengthAfter) << c.key;
    EXPECT_EQ(t.random.left(), 0u) << c.key;
  }
}

TEST_F(Tactics, ComputerHomeStraightRules) {
  struct Case {
    float strength, condition, skill;
    std::vector<double> draws;
    int advance;
    float strengthAfter, conditionAfter, skillAfter;
  };
  // The end-spurt draw heads each list, even where no end spurt is run. Rows 5 to 7 then draw d.
  // Row 2 adds one step each from halved speed, end spurt and whip; its strength loses 5 to the
  // whip and 5 more because condition is already 0.
  const std::vector<Case> cases = {
      {24, 0, 5, {0, 0}, 2, 19, 0, 5},           // 1: spent and weak: normal
      {41, 0, 1, {0, 0, 0, 0}, 3, 31, 0, 0},     // 2: both
      {11, 31, 1, {0, 0, 0}, 1, 11, 25, 0},      // 3: end spurt
      {41, 31, 0, {0, 0.99, 0}, 6, 36, 25, 0},   // 4: whip
      {26, 21, 0, {0, 0.1, 0, 0}, 3, 21, 15, 0}, // 5: d = 0, whip
      {10, 26, 1, {0, 0.5, 0, 0}, 1, 10, 20, 0}, // 6: d = 1, end spurt
      {10, 26, 1, {0, 0.9, 0}, 1, 10, 25, 1},    // 7: d = 2, normal
  };
  int rule = 0;
  for (const Case& c : cases) {
    ++rule;
    testing::RaceDay t;
    RaceEntry e = computer(c.strength, c.condition);
    e.endSpurtSkill = c.skill;
    t.race.starterCount = 1;
    t.starter(1).entry = e;
    testing::placeStarter(t.race, 1, cellTenths(190), 5, 1);
    for (double r : c.draws) t.random.add(r);
    turnAdvance(t.ctx, 1, false);
    EXPECT_EQ(t.starter(1).advance, c.advance) << "rule " << rule;
    EXPECT_EQ(t.starter(1).entry.strength, c.strengthAfter) << "rule " << rule;
    // Rows 3, 6 and 7 all advance one step, so condition and skill have to tell an end spurt from
    // a normal turn.
    EXPECT_EQ(t.starter(1).entry.condition, c.conditionAfter) << "rule " << rule;
    EXPECT_EQ(t.starter(1).entry.endSpurtSkill, c.skillAfter) << "rule " << rule;
    EXPECT_EQ(t.random.left(), 0u) << "rule " << rule;
  }
}

TEST_F(Tactics, ExhaustionAtCondition3CostsStrength) {
  put(1, computer(50, 3), 2);
  // Takes 5 points from the 3 that are left: condition stops at 0 instead of going negative, and 5
  // strength are lost as well.
  random.add({0.99});
  turnAdvance(ctx, 1, false);
  EXPECT_EQ(starter(1).entry.condition, 0);
  EXPECT_EQ(starter(1).entry.strength, 45);
  EXPECT_EQ(starter(1).advance, 3);
  allDrawsUsed();
}

// Strength reaches 4 - 5 = -1, which drops a horse out in later turns, but here the first-turn
// flag spares it. No key is supplied, as no message waits for one.
TEST_F(Tactics, NoDropOutInTheFirstTurn) {
  put(1, computer(4, 0), 1);
  random.add({0.0, 0.0, 0.0});  // start coin, luck, exhaustion
  turnAdvance(ctx, 1, true);
  EXPECT_EQ(starter(1).entry.strength, -1);
  EXPECT_EQ(starter(1).droppedOut, 0);
  EXPECT_TRUE(starter(1).running());
}

TEST_F(Tactics, DropOutsTakeTheLastPlacesFromTheBottomUp) {
  // With eight starters the first drop-out gets place 8 and the second 8 - 1 = 7.
  for (int k = 1; k <= 8; ++k) put(k, computer(), 2);
  starter(3).entry = computer(4, 0);
  starter(3).entry.name = padName("MATT");
  starter(5).entry = computer(4, 0);
  starter(5).entry.name = padName("MUEDE");
  // Worked out before the turn, because dropping out takes the starter off its section and lane.
  const auto [row, column] = cellSquare(starter(3).cell);
  console.printAt(row, column, "C");
  keys.add({" ", " "});
  random.add({0.0, 0.0});
  turnAdvance(ctx, 3, false);
  EXPECT_EQ(keys.seen(), (std::vector<std::string>{"MATT|hat keine Kraft mehr,|das Rennen zu beenden|und scheidet aus."}));
  EXPECT_EQ(messageArea(console), blankLines);
  EXPECT_EQ(console.text(row, column, 1), " ");
  const Starter& s = starter(3);
  EXPECT_EQ(s.droppedOut, 1);
  EXPECT_EQ(s.finishPlace, 8);
  EXPECT_EQ(race.finishName[8], padName("MATT"));
  EXPECT_EQ(s.section, Section::Out);
  EXPECT_EQ(s.lane, 0);
  EXPECT_EQ(s.advance, 0);
  EXPECT_EQ(race.droppedCount, 1);

  turnAdvance(ctx, 5, false);
  EXPECT_EQ(starter(5).finishPlace, 7);
  EXPECT_EQ(race.finishName[7], padName("MUEDE"));
  EXPECT_EQ(race.droppedCount, 2);
  allDrawsUsed();
}

}  // namespace
}  // namespace korven
