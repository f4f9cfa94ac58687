/*
 * Checks how a horse picks its next step on the track: which of the three moves are free, what a
 * player is asked and which keys count, and which way a computer horse goes by rule or by draw. A
 * cell's number fixes its lane, and its neighbours follow from it: forward is cell + 3, inward
 * cell - 1, outward cell + 1. The tests put starter 1 on a cell, put other starters on some of
 * these neighbours, queue keys or random draws, and compare what chooseMove returns. With the
 * fixture the mover must be placed before the blockers, because blockers take the next starter
 * numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raceday/lanes.h"
#include "raceday/track.h"
#include "support/race_field.h"

namespace korven {
namespace {

using testing::KeyLog;
using testing::messageArea;
using testing::RaceTest;

class Lanes : public RaceTest {
 protected:
  // Attached to the console of the base class, which is built before this member.
  KeyLog keys{console};

  // The mover is starter 1; the others only stand in the way.
  void mover(const RaceEntry& e, int cell, int section) {
    // A second call leaves the count alone and just puts starter 1 on a new cell. Called after
    // blocker, it would overwrite the blocker that had taken number 1.
    race.starterCount = std::max(race.starterCount, 1);
    starter(1).entry = e;
    // The cells count across the three lanes: 19 is lane 1, 20 is (20 - 1) % 3 + 1 = lane 2, 21 is
    // lane 3.
    testing::placeStarter(race, 1, cellTenths(cell), section, (cell - 1) % 3 + 1);
  }
  void blocker(int cell, int section) {
    // With the mover in place the first blocker becomes starter 2, the next starter 3; tests reach
    // them by these numbers.
    const int k = ++race.starterCount;
    starter(k).entry = testing::computerHorse("STEIN " + std::to_string(k));
    testing::placeStarter(race, k, cellTenths(cell), section, (cell - 1) % 3 + 1);
  }
  // Returns the decision without carrying it out: starter 1 keeps its cell, so a test may add a
  // blocker and ask again.
  Move move() { return chooseMove(ctx, 1); }
};

// These two differ in who decides: the player's horse may lead to a question, the computer's
// follows the rules. The second hides the helper of the same name, which is why calls to the
// helper are written with testing:: in front.
const RaceEntry ownHorse = testing::playerHorse("BLITZ");
const RaceEntry computerHorse = testing::computerHorse("WIND");

TEST_F(Lanes, FreeMovesLookAtRunningStartersOnly) {
  mover(computerHorse, 20, 1);  // lane 2
  blocker(23, 1);
  blocker(19, 1);
  blocker(21, 1);
  FreeMoves free = freeMoves(race, 1);
  EXPECT_FALSE(free.forward);
  EXPECT_FALSE(free.inward);
  EXPECT_FALSE(free.outward);
  // Starter 2 stands ahead on 23 and starter 3 inward on 19. Dropping out and having arrived each
  // free the cell, while starter 4 on 21 still runs and keeps outward shut.
  starter(2).droppedOut = 1;
  starter(3).arrivalPlace = 1;
  free = freeMoves(race, 1);
  EXPECT_TRUE(free.forward);
  EXPECT_TRUE(free.inward);
  EXPECT_FALSE(free.outward);
}

TEST_F(Lanes, NoInwardFromLaneOneNoOutwardFromLaneThree) {
  mover(computerHorse, 19, 1);
  EXPECT_FALSE(freeMoves(race, 1).inward);
  EXPECT_TRUE(freeMoves(race, 1).outward);
  mover(computerHorse, 21, 1);
  EXPECT_TRUE(freeMoves(race, 1).inward);
  EXPECT_FALSE(freeMoves(race, 1).outward);
}

TEST_F(Lanes, PlayerWithOneFreeMoveTakesItWithoutAQuestion) {
  mover(ownHorse, 19, 1);
  // Lane 1 has no inward move and 22 is the cell ahead, so outward alone is left.
  blocker(22, 1);
  EXPECT_EQ(move(), Move::Outward);
  EXPECT_TRUE(keys.seen().empty());
}

TEST(LaneChoice, PlayerBlockedEverywhereStaysInItsSectionAndLosesTheStep) {
  for (int section : {1, 2, 3, 4, 5}) {
    testing::RaceDay t;
    // One lane 2 cell for each section, with index 0 as a filler so that the section number is the
    // index.
    const int cells[] = {0, 20, 71, 101, 146, 179};
    const int cell = cells[section];
    t.race.starterCount = 4;
    t.starter(1).entry = ownHorse;
    testing::placeStarter(t.race, 1, cellTenths(cell), section, 2);
    int k = 2;
    // Ahead, inward and outward in turn; for cell 20 these are 23, 19 and 21.
    for (int c : {cell + 3, cell - 1, cell + 1}) {
      t.starter(k).entry = testing::computerHorse("STEIN");
      testing::placeStarter(t.race, k++, cellTenths(c), section, (c - 1) % 3 + 1);
    }
    t.starter(1).advance = 2;
    raceStep(t.ctx, 1);
    EXPECT_EQ(t.starter(1).cell, cellTenths(cell)) << section;
    EXPECT_EQ(t.starter(1).section, testing::sectionNumbered(section));
    EXPECT_EQ(t.starter(1).lane, 2);
    // The step is used up although the horse stood still; otherwise a boxed-in horse would keep
    // its advance and the turn could not run down.
    EXPECT_EQ(t.starter(1).advance, 1);
    const ScreenSquare square = cellSquare(t.starter(1).cell);
    EXPECT_EQ(t.console.text(square.row, square.column, 1), "A");
  }
}

TEST_F(Lanes, QuestionShowsOnlyTheFreeMovesAndIgnoresOtherKeys) {
  mover(ownHorse, 19, 1);  // lane 1: forward and outward free
  const auto [row, column] = cellSquare(starter(1).cell);
  keys.add({"I", "x", "a"});
  EXPECT_EQ(move(), Move::Outward);
  // Each move has its own row, so the missing inward move leaves an empty one. "I" and "x" bring
  // the same question back, and the small "a" counts as "A".
  const std::string question = "Soll BLITZ|(V)orrücken||nach (A)ußen wechseln";
  EXPECT_EQ(keys.seen(), (std::vector<std::string>{question, question, question}));
  // The letter blinks while the question waits and is gone when the step is made.
  EXPECT_EQ(console.text(row, column, 1), " ");
  EXPECT_EQ(messageArea(console), question);  // the engine blanks it after the step
}

TEST_F(Lanes, LetterStandsOnTheTrackWhileThePlayerDecides) {
  mover(ownHorse, 20, 1);  // lane 2, all three free
  const auto [row, column] = cellSquare(starter(1).cell);
  std::vector<std::string> shown;
  // Looks at the track at each key wait. The first answer is no valid key, so the letter is seen
  // before and after a refusal.
  console.setKeySource([&] {
    shown.push_back(console.text(row, column, 1));
    return std::string(shown.size() == 1 ? "q" : "i");
  });
  EXPECT_EQ(move(), Move::Inward);
  EXPECT_EQ(shown, (std::vector<std::string>{"A", "A"}));
  EXPECT_EQ(console.text(row, column, 1), " ");
}

TEST_F(Lanes, BlockedMoveKeyIsIgnored) {
  mover(ownHorse, 20, 1);
  blocker(23, 1);  // forward blocked: inward and outward remain
  keys.add({"v", "V", "i"});
  EXPECT_EQ(move(), Move::Inward);
  EXPECT_EQ(keys.seen().size(), 3u);
  EXPECT_EQ(keys.seen()[0], "Soll BLITZ||nach (I)nnen wechseln|nach (A)ußen wechseln");
}

TEST_F(Lanes, PlayerOnTheHomeStraightIsNeverAsked) {
  mover(ownHorse, 179, 5);  // lane 2
  EXPECT_EQ(move(), Move::Forward);
  // The mover still stands on 179, so 182 is the cell ahead. The first decision needed no draw;
  // this one does.
  blocker(182, 5);
  random.add({0.7});  // d = 2: outward
  EXPECT_EQ(move(), Move::Outward);
  EXPECT_TRUE(keys.seen().empty());
  EXPECT_EQ(random.left(), 0u);
}

// One position for a computer horse. The cells in blocked hold a running starter, and draws lists
// the random numbers the decision has to use up, empty where the rule settles it alone.
struct RuleCase {
  const char* what;
  int cell;
  int section;
  std::vector<int> blocked;
  std::vector<double> draws;
  Move expected;
};

TEST(LaneChoice, ComputerRulesBySectionAndLane) {
  // Neighbouring cases mark where a rule changes. In lane 2 of section 1 cell 32 goes forward
  // without a draw, 35 draws between inward and forward, 39 goes forward again and 42 turns inward
  // even with the way ahead free. Draws of 0.1 to 0.4 give d = 1, and 0.6 or 0.7 give d = 2.
  const std::vector<RuleCase> cases = {
      {"section 1 lane 1 forward", 19, 1, {}, {}, Move::Forward},
      {"section 1 lane 1 outward when blocked", 19, 1, {22}, {}, Move::Outward},
      {"section 1 lane 1 stays", 19, 1, {22, 20}, {}, Move::None},
      {"rule A below 33 forward", 32, 1, {}, {}, Move::Forward},
      {"rule A at 35, d = 1: inward", 35, 1, {}, {0.2}, Move::Inward},
      {"rule A at 35, d = 2: forward", 35, 1, {}, {0.7}, Move::Forward},
      {"rule A at 35, d = 2, forward blocked: outward", 35, 1, {38}, {0.7}, Move::Outward},
      {"rule A at 35, inward blocked: forward", 35, 1, {34}, {}, Move::Forward},
      {"rule A at 32 blocked: inward before outward", 32, 1, {35}, {0.2}, Move::Inward},
      {"rule B at 39: forward", 39, 1, {}, {}, Move::Forward},
      {"rule B at 39 blocked: inward", 39, 1, {42}, {}, Move::Inward},
      {"rule B at 42: inward with the way ahead free", 42, 1, {}, {}, Move::Inward},
      {"rule B at 42 inward blocked: forward", 42, 1, {41}, {}, Move::Forward},
      {"section 2 lane 2 forward", 71, 2, {}, {}, Move::Forward},
      {"section 2 lane 2 blocked, d = 1: inward", 71, 2, {74}, {0.4}, Move::Inward},
      {"section 2 lane 2 blocked, d = 2: outward", 71, 2, {74}, {0.6}, Move::Outward},
      {"section 2 lane 2 blocked and inward taken: outward", 71, 2, {74, 70}, {}, Move::Outward},
      {"section 2 lane 3 forward", 72, 2, {}, {}, Move::Forward},
      {"section 2 lane 3 blocked: inward", 72, 2, {75}, {}, Move::Inward},
      {"rule A of the top straight below 111", 110, 3, {}, {}, Move::Forward},
      {"rule A of the top straight at 113, d = 1", 113, 3, {}, {0.1}, Move::Inward},
      {"rule B of the top straight at 114", 114, 3, {}, {}, Move::Forward},
      {"rule B of the top straight at 117", 117, 3, {}, {}, Move::Inward},
      {"section 4 lane 3: inward first", 147, 4, {}, {}, Move::Inward},
      {"section 4 lane 3 inward taken: forward", 147, 4, {146}, {}, Move::Forward},
      {"section 4 lane 2 rule C", 146, 4, {}, {}, Move::Forward},
      {"section 4 lane 1 outward", 145, 4, {148}, {}, Move::Outward},
      {"home straight lane 1: outward", 178, 5, {181}, {}, Move::Outward},
      {"home straight lane 3: inward", 180, 5, {183}, {}, Move::Inward},
  };
  for (const RuleCase& c : cases) {
    // A new race day for each case, so that no blocker or unused draw carries over.
    testing::RaceDay t;
    t.race.starterCount = 1;
    t.starter(1).entry = computerHorse;
    testing::placeStarter(t.race, 1, cellTenths(c.cell), c.section, (c.cell - 1) % 3 + 1);
    for (int b : c.blocked) {
      const int k = ++t.race.starterCount;
      t.starter(k).entry = testing::computerHorse("STEIN");
      testing::placeStarter(t.race, k, cellTenths(b), c.section, (b - 1) % 3 + 1);
    }
    for (double r : c.draws) t.random.add(r);
    EXPECT_EQ(chooseMove(t.ctx, 1), c.expected) << c.what;
    // A leftover draw means the move came from another branch than the case describes, even if the
    // move itself is right.
    EXPECT_EQ(t.random.left(), 0u) << c.what;
  }
}

}  // namespace
}  // namespace korven
