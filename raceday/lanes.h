// Lane changes on the straights: which moves are free, the player's lane
// question, and the computer horses' rules by section and lane.
#pragma once

#include "raceday/context.h"
#include "raceday/track.h"

namespace korven {

struct FreeMoves {
  bool forward = false;
  bool inward = false;
  bool outward = false;
  int count() const { return int{forward} + int{inward} + int{outward}; }
};

// Forward is cell + 3, inward cell - 1, outward cell + 1; a move is free
// when no starter still on the track stands on its target.
FreeMoves freeMoves(const RaceState& race, int k);

// The move of starter k on a straight part of the track; asks the player
// where two or three moves are free (never on the home straight).
Move chooseMove(RaceDayContext& ctx, int k);

}  // namespace korven
