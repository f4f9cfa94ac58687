/*
 * Turns cell numbers into screen squares and carries one starter at a time along them to the
 * finish. Cell numbers grow along the course, and the square, the section and the next corner cell
 * are all derived from them. raceStep drives the movement: on straight parts it applies the move
 * chooseMove picks, in a corner it follows the fixed path of the lane. Then it brings the section
 * up to date and either draws the letter or calls arrive. A starter's cell, lane and section have
 * to agree, because the section decides which way of moving applies.
 */
#include "raceday/track.h"

#include <array>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/numbers.h"
#include "common/text.h"
#include "raceday/lanes.h"
#include "raceday/racescreen.h"

namespace korven {

namespace {

// In code page 437 each frame glyph is one byte, so a char can hold it and a string of n
// characters covers n columns.
constexpr char topLeft = U'┌'_cp437, topRight = U'┐'_cp437, bottomLeft = U'└'_cp437, bottomRight = U'┘'_cp437;
constexpr char teeDown = U'┬'_cp437, teeUp = U'┴'_cp437, teeRight = U'├'_cp437, teeLeft = U'┤'_cp437;
constexpr char cross = U'┼'_cp437, horizontal = U'─'_cp437, vertical = U'│'_cp437;

constexpr int firstTrackColumn = 31;
constexpr int lastTrackColumn = 79;

// Odd columns carry the borders, even columns the squares on which a letter can stand.
bool isOdd(int n) { return n % 2 != 0; }

// The inner ring rows 8..16 only carry the three lanes of each side band.
bool sideBandColumn(int column) { return column <= 37 || column >= 73; }

struct PathCell {
  int cell;
  int row;
  int column;
};

// The twelve corner paths, each from its corner entry to the first cell
// of the next straight, with the squares they pass.
const std::array<std::vector<PathCell>, 12>& cornerPaths() {
  // Outer lanes pay for the longer way round: at the first corner lane 1 needs one step (64 to
  // 67), lane 2 three (65 to 68) and lane 3 five (66 to 69). The tenths sort between entry and
  // exit, so the section limits work as plain comparisons.
  static const std::array<std::vector<PathCell>, 12> paths{{
      // bottom right
      {{cellTenths(64), 18, 74}, {cellTenths(67), 16, 74}},
      {{cellTenths(65), 20, 74}, {cellTenths(65, 3), 20, 76}, {cellTenths(65, 6), 18, 76}, {cellTenths(68), 16, 76}},
      {{cellTenths(66), 22, 74},
       {cellTenths(66, 2), 22, 76},
       {cellTenths(66, 4), 22, 78},
       {cellTenths(66, 6), 20, 78},
       {cellTenths(66, 8), 18, 78},
       {cellTenths(69), 16, 78}},
      // top right
      {{cellTenths(82), 6, 74}, {cellTenths(85), 6, 72}},
      {{cellTenths(83), 6, 76}, {cellTenths(83, 3), 4, 76}, {cellTenths(83, 6), 4, 74}, {cellTenths(86), 4, 72}},
      {{cellTenths(84), 6, 78},
       {cellTenths(84, 2), 4, 78},
       {cellTenths(84, 4), 2, 78},
       {cellTenths(84, 6), 2, 76},
       {cellTenths(84, 8), 2, 74},
       {cellTenths(87), 2, 72}},
      // top left
      {{cellTenths(139), 6, 36}, {cellTenths(142), 8, 36}},
      {{cellTenths(140), 4, 36}, {cellTenths(140, 3), 4, 34}, {cellTenths(140, 6), 6, 34}, {cellTenths(143), 8, 34}},
      {{cellTenths(141), 2, 36},
       {cellTenths(141, 2), 2, 34},
       {cellTenths(141, 4), 2, 32},
       {cellTenths(141, 6), 4, 32},
       {cellTenths(141, 8), 6, 32},
       {cellTenths(144), 8, 32}},
      // bottom left
      {{cellTenths(157), 18, 36}, {cellTenths(160), 18, 38}},
      {{cellTenths(158), 18, 34}, {cellTenths(158, 3), 20, 34}, {cellTenths(158, 6), 20, 36}, {cellTenths(161), 20, 38}},
      {{cellTenths(159), 18, 32},
       {cellTenths(159, 2), 20, 32},
       {cellTenths(159, 4), 22, 32},
       {cellTenths(159, 6), 22, 34},
       {cellTenths(159, 8), 22, 36},
       {cellTenths(162), 22, 38}},
  }};
  return paths;
}

// Straight cells by stripe m and lane; on a straight the lane follows
// from the cell number.
ScreenSquare straightSquare(int cell) {
  const int c = wholeCell(cell);
  auto stripe = [](int n) { return n / 3; };
  auto laneOf = [](int n) { return n % 3 + 1; };
  // Three cells make a stripe, with lane 1 nearest the infield. Cell 20 is stripe 6, lane 2, which
  // gives row 20, column 44.
  if (c >= 1 && c <= 63) return {16 + 2 * laneOf(c - 1), 32 + 2 * stripe(c - 1)};
  if (c >= 64 && c <= 66) return {16 + 2 * laneOf(c - 64), 74};
  // On the sides stripes count rows and lanes count columns. Cell 82 is stripe 5, lane 1, so row
  // 6, column 74, the same square that starts its corner path.
  if (c >= 67 && c <= 84) return {16 - 2 * stripe(c - 67), 72 + 2 * laneOf(c - 67)};
  if (c >= 85 && c <= 138) return {8 - 2 * laneOf(c - 85), 72 - 2 * stripe(c - 85)};
  if (c >= 139 && c <= 141) return {8 - 2 * laneOf(c - 139), 36};
  if (c >= 142 && c <= 159) return {8 + 2 * stripe(c - 142), 38 - 2 * laneOf(c - 142)};
  // The home straight reuses the rows of the start straight: cells 10 and 160 both lie at row 18,
  // column 38, yet cellTaken treats them as different places.
  if (c >= 160 && c <= 222) return {16 + 2 * laneOf(c - 160), 38 + 2 * stripe(c - 160)};
  return {};
}

}  // namespace

char trackCharacter(int row, int column) {
  if (row < 1 || row > 23 || column < firstTrackColumn || column > lastTrackColumn) return ' ';
  const bool first = column == firstTrackColumn;
  const bool last = column == lastTrackColumn;
  switch (row) {
    case 1:
      return first ? topLeft : last ? topRight : isOdd(column) ? teeDown : horizontal;
    case 23:
      return first ? bottomLeft : last ? bottomRight : isOdd(column) ? teeUp : horizontal;
    case 2: case 4: case 6: case 18: case 20: case 22:
      return isOdd(column) ? vertical : ' ';
    case 3: case 5: case 19: case 21:
      return first ? teeRight : last ? teeLeft : isOdd(column) ? cross : horizontal;
    case 7: case 17:
      if (first) return teeRight;
      if (last) return teeLeft;
      if (!isOdd(column)) return horizontal;
      if (sideBandColumn(column)) return cross;
      // Between the side bands the infield has no verticals, so the border characters point only
      // towards the track.
      return row == 7 ? teeUp : teeDown;
    default:
      break;
  }
  if (row % 2 == 0) return isOdd(column) && sideBandColumn(column) ? vertical : ' ';
  // Rows 9, 11, 13 and 15: the lane borders of the two side bands.
  switch (column) {
    case 31: case 73: return teeRight;
    case 33: case 35: case 75: case 77: return cross;
    case 37: case 79: return teeLeft;
    case 32: case 34: case 36: case 74: case 76: case 78: return horizontal;
    default: return ' ';
  }
}

void drawTrack(Console& con) {
  for (int row = 1; row <= 23; ++row) {
    std::string line;
    // The infield is part of each line as blanks, so drawing the track again wipes the result list
    // that arrive prints there.
    for (int column = firstTrackColumn; column <= lastTrackColumn; ++column) line += trackCharacter(row, column);
    con.printAt(row, firstTrackColumn, line);
  }
}

Section sectionOfCell(int cell) {
  if (cell >= cellTenths(1) && cell <= section1Limit) return Section::StartStraight;
  if (cell > section1Limit && cell <= section2Limit) return Section::RightSide;
  if (cell > section2Limit && cell <= section3Limit) return Section::TopStraight;
  if (cell > section3Limit && cell <= section4Limit) return Section::LeftSide;
  if (cell > section4Limit && cell <= cellTenths(222)) return Section::HomeStraight;
  return Section::None;
}

ScreenSquare cellSquare(int cell) {
  if (sectionOfCell(cell) == Section::None) return {};
  if (isWholeCell(cell)) return straightSquare(cell);
  // A fraction that no path lists, such as 65.1, lies inside a section but finds no match and ends
  // as {0, 0}.
  for (const auto& path : cornerPaths())
    for (const PathCell& p : path)
      if (p.cell == cell) return {p.row, p.column};
  return {};
}

bool onStraightPart(Section section, int cell) {
  switch (section) {
    case Section::StartStraight: case Section::TopStraight: case Section::HomeStraight: return true;
    // The corner entries 64 to 66 and 82 to 84 are left out although they belong to this section.
    // A forward move from 81 lands on 84, where the corner path takes over.
    case Section::RightSide: return cell >= cellTenths(67) && cell <= cellTenths(81);
    case Section::LeftSide: return cell >= cellTenths(142) && cell <= cellTenths(156);
    default: return false;
  }
}

int nextCornerCell(int cell) {
  // The last cell of a path is never matched as a start: it already lies on the next straight,
  // where chooseMove decides again.
  for (const auto& path : cornerPaths())
    for (size_t i = 0; i + 1 < path.size(); ++i)
      if (path[i].cell == cell) return path[i + 1].cell;
  return 0;
}

bool cellTaken(const RaceState& race, int cell, int k) {
  for (int j = 1; j <= race.starterCount; ++j) {
    // Without this a starter would block its own cell.
    if (j == k) continue;
    const Starter& other = race.starter(j);
    if (other.running() && other.cell == cell) return true;
  }
  return false;
}

// Cell and lane change together so that the lane still follows from the cell: from 20 in lane 2,
// inward gives 19 in lane 1 and outward 21 in lane 3. Nothing is checked here. The caller must not
// ask for inward in lane 1, since 19 would become 18, which is lane 3 of the stripe behind.
void applyMove(Starter& s, Move move) {
  switch (move) {
    case Move::Forward:
      s.cell += cellTenths(3);
      break;
    case Move::Inward:
      s.cell -= cellTenths(1);
      s.lane -= 1;
      break;
    case Move::Outward:
      s.cell += cellTenths(1);
      s.lane += 1;
      break;
    case Move::None:
      break;
  }
}

void arrive(RaceDayContext& ctx, int k) {
  RaceState& race = ctx.race;
  Starter& s = race.starter(k);
  Kit& kit = ctx.kit;
  // Counted first, because the message, the result slots and the row of the list all use the new
  // count as the place; the winner is listed on row 8.
  race.arrivedCount += 1;
  kit.clearLines(raceDayPanel);
  const std::string place = numberText(static_cast<float>(race.arrivedCount));
  kit.tell(raceDayPanel, {s.entry.name, "hat als "_t + place + ". das Ziel"_t, "erreicht."_t, pressKeyPromptShort},
           Wait::ForKey);
  kit.clearLines(raceDayPanel);
  s.finishPlace = race.arrivedCount;
  s.arrivalPlace = race.arrivedCount;
  race.finishName.at(static_cast<size_t>(race.arrivedCount)) = s.entry.name;
  race.finishOdds.at(static_cast<size_t>(race.arrivedCount)) = s.entry.odds;
  ctx.con.printAt(race.arrivedCount + 7, 40, place + ". " + s.entry.name);
  // The steps this starter will no longer take leave the shared count. This must come before its
  // advance is cleared, or nothing would be taken off.
  race.stepsLeft = saturatingAdd(race.stepsLeft, -static_cast<long long>(s.advance));
  s.advance = 0;
  // Far beyond every track cell, so the arrived starter blocks nobody.
  s.cell = cellTenths(race.arrivedCount * 100 + 1000);
}

void raceStep(RaceDayContext& ctx, int k) {
  RaceState& race = ctx.race;
  Starter& s = race.starter(k);
  if (onStraightPart(s.section, s.cell)) {
    applyMove(s, chooseMove(ctx, k));
  } else {
    // When the next corner cell is occupied the starter stays where it is, but the step is still
    // spent below.
    const int next = nextCornerCell(s.cell);
    if (next != 0 && !cellTaken(race, next, k)) s.cell = next;
  }

  // Spent before arrive can run, so arrive takes off only the steps after this one: a starter that
  // finishes with an advance of 4 removes 3 from stepsLeft.
  s.advance = saturatingAdd(s.advance, -1);
  // Checked after the move, so the next step already uses the right rule: 62 plus 3 is 65, above
  // 63, and the corner path applies from then on.
  if (s.section == Section::StartStraight && s.cell > section1Limit) s.section = Section::RightSide;
  else if (s.section == Section::RightSide && s.cell > section2Limit) s.section = Section::TopStraight;
  else if (s.section == Section::TopStraight && s.cell > section3Limit) s.section = Section::LeftSide;
  else if (s.section == Section::LeftSide && s.cell > section4Limit) s.section = Section::HomeStraight;

  // An arrived starter gets no letter, since arrive has moved it to a cell that has no square.
  if (s.section == Section::HomeStraight && s.cell >= finishCell) arrive(ctx, k);
  else drawLetter(ctx, k);
}

}  // namespace korven
