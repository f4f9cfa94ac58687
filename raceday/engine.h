// The race engine: start order, start grid, race screen and the turns with
// their tactic and move halves, above the track, the tactics and the lanes.
#pragma once

#include "raceday/context.h"

namespace korven {

// Sorts the starters by odds, favourites first under their rule and
// outsiders first under any other; equal odds keep their order from the
// race file.
void makeStartOrder(RaceState& race, StartRule rule);
// Start positions, letters and the places on the start grid.
void placeOnStartGrid(RaceState& race);
// Clears the screen in the race colours and draws the track and the panels.
void drawRaceScreen(RaceDayContext& ctx);

// The tactic half of a turn after the tactic table: every running
// starter's advance, each evened out right after its own, then the form
// penalty and the pace boost.
void tacticHalf(RaceDayContext& ctx, bool firstTurn);

// One turn; returns true when the race is over after it.
bool raceTurn(RaceDayContext& ctx, bool firstTurn);

}  // namespace korven
