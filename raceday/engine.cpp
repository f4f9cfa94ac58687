/*
 * Runs one race from the sorted field to the finish. The starters are ordered by odds, put on the
 * grid and drawn, and then turns repeat until one reports the end. A turn first gives the running
 * starters an advance, then spends the total in passes of one step per starter. All of it works on
 * ctx.race, whose starters count from 1; the odds must be computed beforehand, because the order
 * depends on them.
 */
#include "raceday/engine.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/numbers.h"
#include "common/text.h"
#include "raceday/racescreen.h"
#include "raceday/tactics.h"
#include "raceday/track.h"

namespace korven {

namespace {

constexpr int raceFg = 14;
constexpr int raceBg = 1;
const Text& finishWord = "ZIEL"_t;

// Cells of the start grid; the front row is the one furthest right.
struct GridPlace {
  int cell, lane;
};
// Indexed by start position from 1, so entry 0 is only a filler.
constexpr std::array<GridPlace, maxStarters + 1> startGrid{{
    {0, 0},
    {7, 1},
    {8, 2},
    {9, 3},
    {4, 1},
    {5, 2},
    {6, 3},
    {1, 1},
    {2, 2},
}};

}  // namespace

void tacticHalf(RaceDayContext& ctx, bool firstTurn) {
  RaceState& race = ctx.race;
  for (int k = 1; k <= race.starterCount; ++k) {
    Starter& s = race.starter(k);
    if (!s.running()) continue;
    // The chance rule draws for each starter right after its own tactic
    // and before the next starter's (common/random.h): evening out the
    // whole field in a loop of its own would change every draw after it.
    turnAdvance(ctx, k, firstTurn);
    if (firstTurn || !s.running()) continue;
    // The clamp keeps the draw in range: an advance of 6 with r = 0.5 gives 1 + 3 = 4, never more
    // than 6.
    s.advance = std::clamp(s.advance, 1, 9);
    if (ctx.state.advanceByChance == AdvanceRule::ByChance) s.advance = 1 + floorInt(ctx.r() * s.advance);
  }

  // The first turn ends here, with two extra steps but no form penalty or boost.
  if (firstTurn) {
    for (int k = 1; k <= race.starterCount; ++k) {
      Starter& s = race.starter(k);
      if (s.running()) s.advance = std::min(saturatingAdd(s.advance, 2), 9);
    }
    return;
  }

  // Horses out of form lose steps, and a slow field is hurried along.
  for (int k = 1; k <= race.starterCount; ++k) {
    Starter& s = race.starter(k);
    if (!s.running() || s.entry.trueForm > 4) continue;
    // A form of 4 costs one step, 2.5 costs three; one step always remains.
    s.advance = std::max(saturatingAdd(s.advance, floorInt(s.entry.trueForm) - 5LL), 1);
  }
  race.advanceSum = 0;
  for (int k = 1; k <= race.starterCount; ++k)
    if (race.starter(k).running()) race.advanceSum = saturatingAdd(race.advanceSum, race.starter(k).advance);
  // Summed after the form penalty: 12 gives everyone 3 more steps, 20 gives 2, 31 none.
  const int boost = race.advanceSum > 30 ? 0 : race.advanceSum >= 15 ? 2 : 3;
  for (int k = 1; k <= race.starterCount; ++k) {
    Starter& s = race.starter(k);
    if (s.running()) s.advance = std::min(s.advance + boost, 9);
  }
}

namespace {

void movePasses(RaceDayContext& ctx) {
  RaceState& race = ctx.race;
  Console& con = ctx.con;
  // Tested only between passes, so each pass goes through the whole field.
  while (race.stepsLeft > 0) {
    for (int k = 1; k <= race.starterCount; ++k) {
      Starter& s = race.starter(k);
      if (s.section == Section::HomeStraight) {
        // The finish's word, one letter a row down the finish column.
        const std::string_view finish = ctx.kit.text(finishWord);
        // The word needs at least three letters, since substr throws when it starts past the end.
        for (int i = 0; i < 4; ++i) con.printAt(19 + i, finishColumn, finish.substr(static_cast<size_t>(i), 1));
      }
      if (!s.running()) {
        showOutOfRace(ctx, k);
        continue;
      }
      if (s.advance == 0) continue;
      race.stepsLeft -= 1;
      // Must come before the step, while the starter still has its old position.
      eraseLetter(ctx, k);
      raceStep(ctx, k);
      if (ctx.afterRaceStep) ctx.afterRaceStep(k);
      ctx.kit.clearLines(raceDayPanel);
      showStepsLeft(ctx, k);
    }
  }
}

}  // namespace

void makeStartOrder(RaceState& race, StartRule rule) {
  const bool favouritesFirst = rule == StartRule::Favourites;
  auto outOfOrder = [&](const Starter& a, const Starter& b) {
    return favouritesFirst ? a.entry.odds > b.entry.odds : a.entry.odds < b.entry.odds;
  };
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int k = 1; k < race.starterCount; ++k) {
      if (outOfOrder(race.starter(k), race.starter(k + 1))) {
        // Whole starters change places, so fieldNumber still gives the race file record when k no
        // longer does. The strict comparison leaves equal odds alone; otherwise the loop would not
        // end.
        std::swap(race.starter(k), race.starter(k + 1));
        swapped = true;
      }
    }
  }
}

void placeOnStartGrid(RaceState& race) {
  for (int k = 1; k <= race.starterCount; ++k) {
    Starter& s = race.starter(k);
    const GridPlace& g = startGrid.at(static_cast<size_t>(k));
    s.startPosition = k;
    // Character codes: 65 is A for the first starter.
    s.symbol = 64 + k;
    s.section = Section::StartStraight;
    s.cell = cellTenths(g.cell);
    s.lane = g.lane;
  }
}

void drawRaceScreen(RaceDayContext& ctx) {
  ctx.con.setColor(raceFg, raceBg);
  ctx.con.clearScreen();
  drawTrack(ctx.con);
  ctx.kit.drawBox(1, 1, 27, 1);
  ctx.kit.drawBox(4, 1, 27, 12);
  ctx.kit.drawBox(18, 1, 27, 4);
}

bool raceTurn(RaceDayContext& ctx, bool firstTurn) {
  RaceState& race = ctx.race;
  Kit& kit = ctx.kit;
  showTacticTable(ctx);
  kit.tell(raceDayPanel, {pressKeyPrompt}, Wait::ForKey);

  tacticHalf(ctx, firstTurn);

  clearTacticTable(ctx);
  race.advanceSum = 0;
  race.stepsLeft = 0;
  kit.clearLines(raceDayPanel);
  // With nobody left running after the tactics, the move half is skipped.
  if (race.arrivedCount + race.droppedCount == race.starterCount) return true;

  showMoveTable(ctx);
  for (int k = 1; k <= race.starterCount; ++k) race.stepsLeft = saturatingAdd(race.stepsLeft, race.starter(k).advance);
  movePasses(ctx);
  clearMoveTable(ctx);
  // Dropped starters do not count here: with five of six arrived and one dropped, the next turn
  // ends the race at its earlier test.
  return race.arrivedCount == race.starterCount;
}

void setUpRace(RaceDayContext& ctx) {
  RaceState& race = ctx.race;
  ctx.con.setColor(7, 0);
  ctx.con.clearScreen();
  makeStartOrder(race, ctx.state.startRule);
  placeOnStartGrid(race);
  drawRaceScreen(ctx);
  for (bool firstTurn = true; !raceTurn(ctx, firstTurn); firstTurn = false) {
  }
}

}  // namespace korven
