/*
 * Draws the starters' letters at the squares their cells map to, and two tables that share one
 * area of the screen, with heads on row 5 and starter k on row 6 + k. It reads the race state
 * without changing it. Positions are worked out afresh on each call, so a letter must be erased
 * before its starter's cell changes, and a table cleared while the starter count is the one it was
 * drawn with.
 */
#include "raceday/racescreen.h"

#include <string>
#include <string_view>

#include "common/numbers.h"
#include "common/text.h"
#include "raceday/track.h"

namespace korven {

namespace {

constexpr const Text& droppedText = " ausgeschieden"_t;
// The trailing blanks make this 14 characters, as long as droppedText, so on the move table it
// also covers a step count left at column 20.
constexpr const Text& arrivedText = " im Ziel      "_t;
// The tactic table fills the panel; the move table writes a drop-out's
// text from column 14 to column 27, beyond its heads, and its clear takes
// that tail too.
constexpr int tacticTableWidth = 27;
// The text is 14 characters long and starts at column 14; counted from column 2, where the clear
// begins, that gives 14 + 14 - 2 = 26 columns.
constexpr int moveTableWidth = 14 + static_cast<int>(droppedText.in(Language::German).size()) - 2;

std::string letterOf(const Starter& s) { return std::string(1, static_cast<char>(s.symbol)); }

std::string twoWide(double value) { return formatPattern("##", {value}); }

void blankTableRows(RaceDayContext& ctx, int width) {
  // Starter k stands on row 6 + k, so with 8 starters rows 5 to 14 are blanked, the heads and the
  // empty row 6 included.
  for (int row = 5; row <= ctx.race.starterCount + 6; ++row) ctx.con.printAt(row, 2, blanks(static_cast<size_t>(width)));
}

}  // namespace

void drawLetter(RaceDayContext& ctx, int k) {
  const Starter& s = ctx.race.starter(k);
  const ScreenSquare square = cellSquare(s.cell);
  ctx.con.printAt(square.row, square.column, letterOf(s));
}

void eraseLetter(RaceDayContext& ctx, int k) {
  const ScreenSquare square = cellSquare(ctx.race.starter(k).cell);
  ctx.con.printAt(square.row, square.column, " ");
}

void showTacticTable(RaceDayContext& ctx) {
  RaceState& race = ctx.race;
  Console& con = ctx.con;
  ctx.kit.printAt(5, 2, "PFERD      K KR KO ST SP EN"_t);
  for (int k = 1; k <= race.starterCount; ++k) {
    const Starter& s = race.starter(k);
    const RaceEntry& e = s.entry;
    const int row = 6 + k;
    con.printAt(row, 2, firstChars(e.name, 10));
    con.printAt(row, 13, letterOf(s));
    if (s.droppedOut != 0) {
      ctx.kit.printAt(row, 15, droppedText);
    } else if (s.arrivalPlace != 0) {
      ctx.kit.printAt(row, 14, arrivedText);
    } else {
      con.printAt(row, 15, twoWide(e.strength));
      con.printAt(row, 18, twoWide(e.condition));
      con.printAt(row, 21, twoWide(e.startSkill));
      con.printAt(row, 24, twoWide(e.sprintSkill));
      con.printAt(row, 27, twoWide(e.endSpurtSkill));
      drawLetter(ctx, k);
    }
  }
}

void clearTacticTable(RaceDayContext& ctx) { blankTableRows(ctx, tacticTableWidth); }

void showMoveTable(RaceDayContext& ctx) {
  RaceState& race = ctx.race;
  Console& con = ctx.con;
  ctx.kit.printAt(5, 2, "PFERD      K  VORRÜCKEN"_t);
  for (int k = 1; k <= race.starterCount; ++k) {
    const Starter& s = race.starter(k);
    const int row = 6 + k;
    con.printAt(row, 2, firstChars(s.entry.name, 10));
    con.printAt(row, 13, letterOf(s));
    if (s.running()) showStepsLeft(ctx, k);
    else showOutOfRace(ctx, k);
  }
}

void showOutOfRace(RaceDayContext& ctx, int k) {
  const Starter& s = ctx.race.starter(k);
  ctx.kit.printAt(6 + k, 14, s.droppedOut != 0 ? droppedText : arrivedText);
}

void showStepsLeft(RaceDayContext& ctx, int k) { ctx.con.printAt(6 + k, 20, twoWide(ctx.race.starter(k).advance)); }

void clearMoveTable(RaceDayContext& ctx) { blankTableRows(ctx, moveTableWidth); }

}  // namespace korven
