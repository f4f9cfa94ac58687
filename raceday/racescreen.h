// The race screen around the moves: the starters' letters on the track and
// the tactic and move tables of a turn in the left panel.
#pragma once

#include "raceday/context.h"

namespace korven {

// The letter of starter k at its square, or a blank in its place.
void drawLetter(RaceDayContext& ctx, int k);
void eraseLetter(RaceDayContext& ctx, int k);

// The tactic table: every running starter's strength, condition and
// skills, with its letter drawn again; the others are home or out.
void showTacticTable(RaceDayContext& ctx);
// Takes the tactic table away, over the panel's whole width.
void clearTacticTable(RaceDayContext& ctx);

// The move table: every running starter's steps for the turn; the others
// are home or out.
void showMoveTable(RaceDayContext& ctx);
// During the move passes: a starter's row says again that it is home or
// out, or shows the steps it still has.
void showOutOfRace(RaceDayContext& ctx, int k);
void showStepsLeft(RaceDayContext& ctx, int k);
// Takes the move table away.
void clearMoveTable(RaceDayContext& ctx);

}  // namespace korven
