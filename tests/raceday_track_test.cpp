/*
 * Checks the geometry of the track and how starters move on it. A cell is an integer in tenths:
 * whole cells run along the track three to a stripe, one per lane, and tenths mark the extra stops
 * of the outer lanes in a corner. The first tests hold the drawn lattice, sections, screen
 * squares, corner paths and straight moves against tables written out here; the later ones drive
 * raceStep with one or two starters. Their step helpers set advance and erase the letter first,
 * since raceStep moves the starter and draws it at its new cell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raceday/racescreen.h"
#include "raceday/track.h"
#include "support/race_field.h"

namespace korven {
namespace {

using testing::RaceTest;
using testing::computerHorse;
using testing::placeStarter;
using testing::playerHorse;
using testing::sectionNumbered;

// Needed because a box character takes several bytes in a string, so the count constructor for
// single chars cannot repeat it.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(RaceTrack, LatticeIsDrawnRowByRow) {
  MemoryConsole con;
  drawTrack(con);
  const std::string blank35(35, ' ');
  // Rows with the same pattern share an entry. A pattern is 49 characters wide, the top edge for
  // example 1 + 23 * 2 + 2, and covers columns 31 to 79. Lines lie on odd rows and columns, which
  // leaves the even ones for letters.
  const std::vector<std::pair<std::vector<int>, std::string>> rows = {
      {{1}, "┌" + repeat("─┬", 23) + "─┐"},
      {{23}, "└" + repeat("─┴", 23) + "─┘"},
      {{2, 4, 6, 18, 20, 22}, "│" + repeat(" │", 24)},
      {{3, 5, 19, 21}, "├" + repeat("─┼", 23) + "─┤"},
      {{7}, "├" + repeat("─┼", 3) + repeat("─┴", 17) + repeat("─┼", 3) + "─┤"},
      {{17}, "├" + repeat("─┼", 3) + repeat("─┬", 17) + repeat("─┼", 3) + "─┤"},
      {{8, 10, 12, 14, 16}, "│ │ │ │" + blank35 + "│ │ │ │"},
      {{9, 11, 13, 15}, "├─┼─┼─┤" + blank35 + "├─┼─┼─┤"},
  };
  for (const auto& [numbers, expected] : rows)
    for (int row : numbers) {
      EXPECT_EQ(con.text(row, 31, 49), expected) << "row " << row;
      EXPECT_EQ(con.text(row, 1, 30), std::string(30, ' ')) << "row " << row;
      EXPECT_EQ(con.text(row, 80, 1), " ") << "row " << row;
    }
  EXPECT_EQ(con.rowText(24), std::string(80, ' '));
}

// A cell with its expected section and square. cell is in tenths in some tables and a whole number
// in others, so check whether the test converts it with cellTenths.
struct CellCase {
  int cell;
  int section;
  int row;
  int column;
};

TEST(RaceTrack, CellsHaveTheirSectionAndSquare) {
  const std::vector<CellCase> cases = {
      {cellTenths(1), 1, 18, 32},   {cellTenths(2), 1, 20, 32},    {cellTenths(3), 1, 22, 32},
      {cellTenths(7), 1, 18, 36},   {cellTenths(63), 1, 22, 72},   {cellTenths(64), 2, 18, 74},
      {cellTenths(66), 2, 22, 74},  {cellTenths(67), 2, 16, 74},   {cellTenths(69), 2, 16, 78},
      {cellTenths(81), 2, 8, 78},   {cellTenths(82), 2, 6, 74},    {cellTenths(84, 8), 2, 2, 74},
      {cellTenths(85), 3, 6, 72},   {cellTenths(87), 3, 2, 72},    {cellTenths(138), 3, 2, 38},
      {cellTenths(139), 4, 6, 36},  {cellTenths(141), 4, 2, 36},   {cellTenths(142), 4, 8, 36},
      {cellTenths(156), 4, 16, 32}, {cellTenths(157), 4, 18, 36},  {cellTenths(159, 8), 4, 22, 36},
      {cellTenths(160), 5, 18, 38}, {cellTenths(218), 5, 20, 76},  {cellTenths(220), 5, 18, 78},
      {cellTenths(222), 5, 22, 78},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(sectionOfCell(c.cell), sectionNumbered(c.section)) << c.cell;
    EXPECT_EQ(cellSquare(c.cell), (ScreenSquare{c.row, c.column})) << c.cell;
  }
  // 222 is the last whole cell. Beyond it there is no section, and that includes 1100, where
  // arrived starters are parked.
  EXPECT_EQ(sectionOfCell(cellTenths(223)), Section::None);
  EXPECT_EQ(sectionOfCell(cellTenths(1100)), Section::None);
  // The stops of lane 2 in this corner are 65.3 and 65.6; 65.4 is on no path and gives the empty
  // square.
  EXPECT_EQ(cellSquare(cellTenths(65, 4)), ScreenSquare{});
}

// Every whole cell against the table of the bands, written stripe by stripe.
TEST(RaceTrack, EveryWholeCellHasTheSquareOfItsBand) {
  // The loops derive cells from stripe m and lane. For m = 19 and lane 2 the home straight gives
  // 160 + 57 + 1 = 218 on row 20, column 76. Sections 2 and 4 begin with a corner stripe, hence
  // their separate entries 63 + lane and 138 + lane.
  std::vector<CellCase> cells;
  for (int m = 0; m <= 20; ++m)
    for (int lane = 1; lane <= 3; ++lane) {
      cells.push_back({3 * m + lane, 1, 16 + 2 * lane, 32 + 2 * m});
      cells.push_back({160 + 3 * m + lane - 1, 5, 16 + 2 * lane, 38 + 2 * m});
    }
  for (int lane = 1; lane <= 3; ++lane) {
    cells.push_back({63 + lane, 2, 16 + 2 * lane, 74});
    cells.push_back({138 + lane, 4, 8 - 2 * lane, 36});
    for (int m = 0; m <= 5; ++m) {
      cells.push_back({67 + 3 * m + lane - 1, 2, 16 - 2 * m, 72 + 2 * lane});
      cells.push_back({142 + 3 * m + lane - 1, 4, 8 + 2 * m, 38 - 2 * lane});
    }
    for (int m = 0; m <= 17; ++m) cells.push_back({85 + 3 * m + lane - 1, 3, 8 - 2 * lane, 72 - 2 * m});
  }
  // Two sections of 21 stripes and 32 stripes in the rest, three lanes each: 63 + 63 + 96 = 222.
  // The count would miss one cell listed twice and another left out, so seen counts them singly.
  ASSERT_EQ(cells.size(), 222u);
  std::vector<int> seen(223, 0);
  for (const CellCase& c : cells) {
    ++seen.at(static_cast<size_t>(c.cell));
    EXPECT_EQ(sectionOfCell(cellTenths(c.cell)), sectionNumbered(c.section)) << c.cell;
    EXPECT_EQ(cellSquare(cellTenths(c.cell)), (ScreenSquare{c.row, c.column})) << c.cell;
    // Sections 2 and 4 contain corner cells such as 64 and 157, for which onStraightPart is false.
    if (c.section != 2 && c.section != 4) {
      EXPECT_TRUE(onStraightPart(sectionNumbered(c.section), cellTenths(c.cell))) << c.cell;
    }
  }
  for (int cell = 1; cell <= 222; ++cell) EXPECT_EQ(seen[static_cast<size_t>(cell)], 1) << cell;
}

TEST(RaceTrack, EveryCellSitsInTheMiddleOfABlankSquare) {
  for (int cell = cellTenths(1); cell <= cellTenths(222); ++cell) {
    const ScreenSquare sq = cellSquare(cell);
    // Tenths between the stops have no square and nothing to check.
    if (sq == ScreenSquare{}) continue;
    EXPECT_EQ(sq.row % 2, 0) << cell;
    EXPECT_EQ(sq.column % 2, 0) << cell;
    // A letter on a line would damage the lattice, and erasing it with a blank would leave a gap.
    EXPECT_EQ(trackCharacter(sq.row, sq.column), ' ') << cell;
    EXPECT_FALSE(sq.row >= 8 && sq.row <= 16 && sq.column >= 38 && sq.column <= 72) << cell << " in the infield";
  }
}

TEST(RaceTrack, TheTwelveCornerPaths) {
  struct PathCase {
    std::vector<CellCase> path;
  };
  auto c = cellTenths;
  // Three lanes at each of four corners: lane 1 gets round in one step, lane 2 in three, lane 3 in
  // five. Each list ends with the first cell of the straight that follows.
  const std::vector<std::vector<CellCase>> paths = {
      {{c(64, 0), 2, 18, 74}, {c(67, 0), 2, 16, 74}},
      {{c(65, 0), 2, 20, 74}, {c(65, 3), 2, 20, 76}, {c(65, 6), 2, 18, 76}, {c(68, 0), 2, 16, 76}},
      {{c(66, 0), 2, 22, 74}, {c(66, 2), 2, 22, 76}, {c(66, 4), 2, 22, 78}, {c(66, 6), 2, 20, 78},
       {c(66, 8), 2, 18, 78}, {c(69, 0), 2, 16, 78}},
      {{c(82, 0), 2, 6, 74}, {c(85, 0), 3, 6, 72}},
      {{c(83, 0), 2, 6, 76}, {c(83, 3), 2, 4, 76}, {c(83, 6), 2, 4, 74}, {c(86, 0), 3, 4, 72}},
      {{c(84, 0), 2, 6, 78}, {c(84, 2), 2, 4, 78}, {c(84, 4), 2, 2, 78}, {c(84, 6), 2, 2, 76},
       {c(84, 8), 2, 2, 74}, {c(87, 0), 3, 2, 72}},
      {{c(139, 0), 4, 6, 36}, {c(142, 0), 4, 8, 36}},
      {{c(140, 0), 4, 4, 36}, {c(140, 3), 4, 4, 34}, {c(140, 6), 4, 6, 34}, {c(143, 0), 4, 8, 34}},
      {{c(141, 0), 4, 2, 36}, {c(141, 2), 4, 2, 34}, {c(141, 4), 4, 2, 32}, {c(141, 6), 4, 4, 32},
       {c(141, 8), 4, 6, 32}, {c(144, 0), 4, 8, 32}},
      {{c(157, 0), 4, 18, 36}, {c(160, 0), 5, 18, 38}},
      {{c(158, 0), 4, 18, 34}, {c(158, 3), 4, 20, 34}, {c(158, 6), 4, 20, 36}, {c(161, 0), 5, 20, 38}},
      {{c(159, 0), 4, 18, 32}, {c(159, 2), 4, 20, 32}, {c(159, 4), 4, 22, 32}, {c(159, 6), 4, 22, 34},
       {c(159, 8), 4, 22, 36}, {c(162, 0), 5, 22, 38}},
  };
  for (const auto& path : paths) {
    for (size_t i = 0; i < path.size(); ++i) {
      const CellCase& p = path[i];
      EXPECT_EQ(cellSquare(p.cell), (ScreenSquare{p.row, p.column})) << p.cell;
      EXPECT_EQ(sectionOfCell(p.cell), sectionNumbered(p.section)) << p.cell;
      // The last entry has left the corner, so it has no corner successor and must count as
      // straight.
      if (i + 1 < path.size()) {
        EXPECT_EQ(nextCornerCell(p.cell), path[i + 1].cell) << p.cell;
        EXPECT_FALSE(onStraightPart(sectionNumbered(p.section), p.cell)) << p.cell;
      } else {
        EXPECT_TRUE(onStraightPart(sectionNumbered(p.section), p.cell)) << p.cell;
      }
    }
  }
}

TEST(RaceTrack, StraightMovesLandOnTheSquaresOfTheirCells) {
  // Walk every lane of every straight with each of the three moves: the
  // letter goes where the move table of its section says, forward and
  // inward by the squares given, outward against inward.
  struct Straight {
    int section, first, last;
    // Offsets in rows and columns. Screen rows grow downward, so running up the right side is {-2,
    // 0}.
    ScreenSquare forward, inward;
  };
  // The home straight stops at 219 because a forward move from 220 to 222, the last stripe, would
  // leave the track.
  for (const Straight& st : {Straight{1, 1, 63, {0, 2}, {-2, 0}}, Straight{2, 67, 81, {-2, 0}, {0, -2}},
                             Straight{3, 85, 138, {0, -2}, {2, 0}}, Straight{4, 142, 156, {2, 0}, {0, 2}},
                             Straight{5, 160, 219, {0, 2}, {-2, 0}}}) {
    for (int c = st.first; c <= st.last; ++c) {
      // One formula serves all five ranges because each begins at a multiple of 3 plus 1: cell 85
      // gives 84 % 3 + 1 = lane 1.
      const int lane = (c - 1) % 3 + 1;
      for (Move m : {Move::Forward, Move::Inward, Move::Outward}) {
        if ((m == Move::Inward && lane == 1) || (m == Move::Outward && lane == 3)) continue;
        Starter s;
        const ScreenSquare from = cellSquare(cellTenths(c));
        s.cell = cellTenths(c);
        s.section = sectionNumbered(st.section);
        s.lane = lane;
        applyMove(s, m);
        // Outward undoes inward: from row 20 in section 1, inward leads to 18 and outward to 22.
        const int sign = m == Move::Outward ? -1 : 1;
        const ScreenSquare by = m == Move::Forward ? st.forward : st.inward;
        EXPECT_EQ(cellSquare(s.cell), (ScreenSquare{from.row + sign * by.row, from.column + sign * by.column}))
            << "from " << c;
        const int expectedLane = m == Move::Inward ? lane - 1 : m == Move::Outward ? lane + 1 : lane;
        EXPECT_EQ(s.lane, expectedLane);
      }
    }
  }
}

TEST(RaceTrack, SectionsChangeBetweenTheLastCornerCellAndTheNextStraight) {
  // Each limit lies strictly between the last corner stop of lane 3 and the first cell of the next
  // section, so comparing a cell of either side with it leaves no tie.
  EXPECT_LT(cellTenths(84, 8), section2Limit);
  EXPECT_GT(cellTenths(85), section2Limit);
  EXPECT_LT(cellTenths(159, 8), section4Limit);
  EXPECT_GT(cellTenths(160), section4Limit);
  // A corner cell equals only itself.
  EXPECT_NE(cellTenths(65, 3), cellTenths(65, 2));
  EXPECT_NE(cellTenths(65, 3), cellTenths(65));
}

// One starter alone on the track, steered by a player who always moves
// forward, so that it keeps its lane.
class LoneRunner : public RaceTest {
 protected:
  void SetUp() override {
    race.starterCount = 1;
    starter(1).entry = playerHorse("EINZELGÄNGER");
    // Answers each prompt with the same key, so no list of keys has to match the number of moves.
    console.setKeySource([] { return std::string("v"); });
    console.setKeyLimit(1000);
  }
  int stepsToFinish(int cell, int lane) {
    placeStarter(race, 1, cellTenths(cell), 1, lane);
    int steps = 0;
    // The bound of 500 ends the loop for a runner that gets stuck; the test then fails on the
    // count instead of hanging.
    while (starter(1).arrivalPlace == 0 && steps < 500) {
      // Refilled each round so that the runner does not use up its steps before the finish.
      starter(1).advance = 9;
      eraseLetter(ctx, 1);
      raceStep(ctx, 1);
      ++steps;
    }
    return steps;
  }
};

TEST_F(LoneRunner, SeventyOneStepsInLaneOneAndTwoMorePerCornerAndLane) {
  // In lane 1 a step is worth three cells even in the corners: from 7 to 220 that makes 213 / 3 =
  // 71.
  EXPECT_EQ(stepsToFinish(7, 1), 71);
  EXPECT_EQ(starter(1).lane, 1);
}

TEST_F(LoneRunner, LaneTwoCostsTwoStepsPerCorner) {
  // From 8 to 221 is 213 cells again, but each of the four corners takes three steps instead of
  // one.
  EXPECT_EQ(stepsToFinish(8, 2), 71 + 4 * 2);
  EXPECT_EQ(starter(1).lane, 2);
}

TEST_F(LoneRunner, LaneThreeCostsFourStepsPerCorner) {
  // Five steps per corner instead of one, 87 in total.
  EXPECT_EQ(stepsToFinish(9, 3), 71 + 4 * 4);
  EXPECT_EQ(starter(1).lane, 3);
}

TEST_F(LoneRunner, ArrivesOnColumn78WithoutLeavingItsLetter) {
  placeStarter(race, 1, cellTenths(217), 5, 1);
  starter(1).advance = 3;
  // Matches the runner's three steps. Arrival cancels the two not yet taken, while the current one
  // is still counted, which leaves 1.
  race.stepsLeft = 3;
  eraseLetter(ctx, 1);
  raceStep(ctx, 1);
  EXPECT_EQ(starter(1).arrivalPlace, 1);
  EXPECT_EQ(starter(1).finishPlace, 1);
  EXPECT_EQ(starter(1).cell, cellTenths(1100));  // off the track: it blocks nobody
  EXPECT_EQ(console.text(18, 78, 1), " ");
  EXPECT_EQ(console.text(18, 76, 1), " ");
  EXPECT_EQ(starter(1).advance, 0);
  EXPECT_EQ(race.stepsLeft, 1);  // the two steps it had left are gone
}

// The finish is the home straight's last stripe, in each of its three
// lanes; the stripe before it is not.
TEST_F(LoneRunner, ArrivesOnTheLastStripeInEveryLane) {
  struct Case {
    int from, lane;
    bool arrives;
  };
  for (const Case& c : {Case{217, 1, true}, Case{218, 2, true}, Case{219, 3, true}, Case{214, 1, false},
                        Case{215, 2, false}, Case{216, 3, false}}) {
    SetUp();
    // The counter and the arrival place carry over from the row before; without the reset the next
    // arrival would get place 2.
    race.arrivedCount = 0;
    placeStarter(race, 1, cellTenths(c.from), 5, c.lane);
    starter(1).arrivalPlace = 0;
    starter(1).advance = 2;
    raceStep(ctx, 1);
    EXPECT_EQ(starter(1).arrivalPlace, c.arrives ? 1 : 0) << c.from;
    EXPECT_EQ(race.arrivedCount, c.arrives ? 1 : 0) << c.from;
  }
}

// Two computer horses, so no keys are scripted. Starter 1 shows as A, starter 2 as B.
class TwoOnTheTrack : public RaceTest {
 protected:
  void SetUp() override {
    race.starterCount = 2;
    starter(1).entry = computerHorse("ERSTER");
    starter(2).entry = computerHorse("ZWEITER");
    console.setKeyLimit(100);
  }
  void step(int k) {
    // More than one step, so that a fall to 4 shows that exactly one was used.
    starter(k).advance = 5;
    // Must come before raceStep: once the cell has changed, the old square can no longer be worked
    // out from it.
    eraseLetter(ctx, k);
    raceStep(ctx, k);
  }
};

TEST_F(TwoOnTheTrack, CornerStepWaitsForTheNextPathCell) {
  // 66.4 is the outermost corner square, on row 22; 66.6, the next stop above it, is taken by
  // starter 2.
  placeStarter(race, 1, cellTenths(66, 4), 2, 3);
  placeStarter(race, 2, cellTenths(66, 6), 2, 3);
  step(1);
  EXPECT_EQ(starter(1).cell, cellTenths(66, 4));
  EXPECT_EQ(starter(1).advance, 4);  // the step is spent
  // The helper erased the letter, so raceStep has to draw it again even for a horse that stood
  // still.
  EXPECT_EQ(console.text(22, 78, 1), "A");
  step(2);
  EXPECT_EQ(starter(2).cell, cellTenths(66, 8));
  step(1);
  EXPECT_EQ(starter(1).cell, cellTenths(66, 6));
  EXPECT_EQ(cellSquare(starter(1).cell), (ScreenSquare{20, 78}));
  EXPECT_EQ(console.text(20, 78, 1), "A");
  EXPECT_EQ(console.text(22, 78, 1), " ");
}

TEST_F(TwoOnTheTrack, DroppedOutAndArrivedStartersDoNotBlockACorner) {
  placeStarter(race, 1, cellTenths(66, 4), 2, 3);
  placeStarter(race, 2, cellTenths(66, 6), 2, 3);
  // The cell stays occupied, so the flag alone has to free the way.
  starter(2).droppedOut = 1;
  step(1);
  EXPECT_EQ(starter(1).cell, cellTenths(66, 6));
  // Cleared so that the second half tests the arrival place by itself, one stop further on.
  starter(2).droppedOut = 0;
  starter(2).arrivalPlace = 1;
  starter(2).cell = cellTenths(66, 8);
  step(1);
  EXPECT_EQ(starter(1).cell, cellTenths(66, 8));
}

TEST_F(TwoOnTheTrack, FromSixtyOneForwardIntoTheCornerEntryThenAroundIt) {
  placeStarter(race, 1, cellTenths(61), 1, 1);
  placeStarter(race, 2, cellTenths(40), 1, 1);
  // A straight move reaches 64, which is already a corner cell of the right side. The next step
  // follows the corner path to 67 instead.
  step(1);
  EXPECT_EQ(starter(1).cell, cellTenths(64));
  EXPECT_EQ(starter(1).section, Section::RightSide);
  EXPECT_EQ(cellSquare(starter(1).cell), (ScreenSquare{18, 74}));
  step(1);
  EXPECT_EQ(starter(1).cell, cellTenths(67));
  EXPECT_EQ(starter(1).section, Section::RightSide);
  EXPECT_EQ(cellSquare(starter(1).cell), (ScreenSquare{16, 74}));
  EXPECT_EQ(console.text(16, 74, 1), "A");
}

TEST_F(TwoOnTheTrack, SectionChangesAtTheCornerExits) {
  struct Case {
    int cell, section, lane, nextCell, nextSection;
  };
  // The stops with tenths keep the old section: 84.8 is still 2, and the step to 87 makes it 3.
  // For 136 the change comes with a straight move into a corner, for 157 with a corner path onto a
  // straight.
  for (const Case& c : {Case{cellTenths(84, 6), 2, 3, cellTenths(84, 8), 2}, Case{cellTenths(84, 8), 2, 3, cellTenths(87), 3},
                        Case{cellTenths(136), 3, 1, cellTenths(139), 4}, Case{cellTenths(159, 6), 4, 3, cellTenths(159, 8), 4},
                        Case{cellTenths(159, 8), 4, 3, cellTenths(162), 5}, Case{cellTenths(157), 4, 1, cellTenths(160), 5}}) {
    placeStarter(race, 1, c.cell, c.section, c.lane);
    placeStarter(race, 2, cellTenths(10), 1, 1);
    step(1);
    EXPECT_EQ(starter(1).cell, c.nextCell) << c.cell;
    EXPECT_EQ(starter(1).section, sectionNumbered(c.nextSection)) << c.cell;
  }
}

TEST_F(TwoOnTheTrack, HomeStraightAndCornerShareASquareWithoutBlocking) {
  // The step leads to 218, whose square is also that of corner stop 65.3. Blocking goes by cell
  // number, so the two horses may cover each other on the screen.
  placeStarter(race, 1, cellTenths(215), 5, 2);
  placeStarter(race, 2, cellTenths(65, 3), 2, 2);
  step(1);
  EXPECT_EQ(starter(1).cell, cellTenths(218));
  EXPECT_EQ(cellSquare(starter(1).cell), (ScreenSquare{20, 76}));
  EXPECT_EQ(console.text(20, 76, 1), "A");
  step(2);
  EXPECT_EQ(starter(2).cell, cellTenths(65, 6));
  // Put back on the shared square to draw over the A.
  placeStarter(race, 2, cellTenths(65, 3), 2, 2);
  drawLetter(ctx, 2);
  EXPECT_EQ(console.text(20, 76, 1), "B");  // the letter drawn last is seen
}

TEST_F(TwoOnTheTrack, BottomLeftCornerAndStartGridShareSquares) {
  // Cell 157 on the left side and cell 7 on the start grid both lie on row 18, column 36. As cells
  // they are 150 apart, so starter 2 does not hold up starter 1.
  placeStarter(race, 1, cellTenths(157), 4, 1);
  placeStarter(race, 2, cellTenths(7), 1, 1);
  EXPECT_EQ(cellSquare(starter(1).cell),
            cellSquare(starter(2).cell));
  step(1);
  EXPECT_EQ(starter(1).cell, cellTenths(160));
  EXPECT_EQ(starter(1).section, Section::HomeStraight);
}

}  // namespace
}  // namespace korven
