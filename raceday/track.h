// The race track: the drawn lattice, the numbered cells with their lanes,
// sections and screen squares, the corner paths, the moves on the straights,
// one step of one starter and its arrival.
#pragma once

#include <utility>

#include "raceday/context.h"

namespace korven {

// Cells are held in tenths, so that a corner cell such as 65.3 (653) is an
// exact value that equals only itself.
constexpr int cellTenths(int whole, int tenths = 0) { return whole * 10 + tenths; }
constexpr int wholeCell(int cell) { return cell / 10; }
constexpr bool isWholeCell(int cell) { return cell % 10 == 0; }

// Section limits: a starter leaves section 1 above 63, 2 above 84.9,
// 3 above 138 and 4 above 159.9.
constexpr int section1Limit = cellTenths(63);
constexpr int section2Limit = cellTenths(84, 9);
constexpr int section3Limit = cellTenths(138);
constexpr int section4Limit = cellTenths(159, 9);

// The finish: the last stripe of the home straight, cells 220 to 222 in
// column 78. A starter that reaches it has arrived.
constexpr int finishCell = cellTenths(220);
constexpr int finishColumn = 78;

enum class Move { None, Forward, Inward, Outward };

struct ScreenSquare {
  int row = 0;
  int column = 0;
  bool operator==(const ScreenSquare&) const = default;
};

// The track lattice, drawn from column 31 to 79 on rows 1 to 23 in the
// colours in force.
void drawTrack(Console& con);
// The lattice character at a square of the track area (for redraws and checks).
char trackCharacter(int row, int column);

// The section a track cell belongs to; None for no track cell.
Section sectionOfCell(int cell);
// The screen square of any track cell, straight or corner; {0, 0} for none.
ScreenSquare cellSquare(int cell);
// True where a starter chooses its move; false in the corners.
bool onStraightPart(Section section, int cell);
// The next cell on the corner path that starts at or passes through the
// cell; 0 when the cell lies on no corner path or is its last cell.
int nextCornerCell(int cell);

// True when a starter still on the track other than k stands on the cell.
// Arrived and dropped-out starters never count.
bool cellTaken(const RaceState& race, int cell, int k);

// Applies a move on a straight: forward is three cells on, inward one cell
// back into the lane inside, outward one cell on into the lane outside.
void applyMove(Starter& s, Move move);

// Starter k has crossed the finish line: the message, its place in the
// result and the list in the infield; it leaves the track.
void arrive(RaceDayContext& ctx, int k);

// One step of starter k, whose letter the engine has just erased.
void raceStep(RaceDayContext& ctx, int k);

}  // namespace korven
