// The tactic half of a turn for one starter: start, spurts, whip and the
// home straight, for players by question and for the computer by rule;
// exhaustion and dropping out.
#pragma once

#include "raceday/context.h"

namespace korven {

// Sets the raw advance of running starter k for this turn; may make it
// drop out (never in the first turn).
void turnAdvance(RaceDayContext& ctx, int k, bool firstTurn);

// Takes starter k out of the race: message, letter erased, last free place.
void dropOut(RaceDayContext& ctx, int k);

// The two speeds of a starter before any luck.
float startSpeed(const RaceEntry& e);
float raceSpeed(const RaceEntry& e);

}  // namespace korven
