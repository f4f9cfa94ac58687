// A settled race in the record of the ring (common/resumepoint.h), so that
// a stop after the race never runs it again: the race day saves the game
// with every change of the race and its outcome in one commit, and a new
// start shows the result screens from it.
#include "common/ring.h"
#include "common/savefolder.h"
#include "common/text.h"
#include "raceday/context.h"

namespace korven {

namespace {

// The name of a starter by its record in the race file, "" for none.
std::string nameOf(const RaceDayContext& ctx, int field) {
  if (field < 1 || field > ctx.race.starterCount) return "";
  return ctx.race.starter(field).entry.name;
}

}  // namespace

void nameOutcome(RaceDayContext& ctx) {
  for (PlaceResult& p : ctx.outcome.places) p.name = nameOf(ctx, p.field);
  for (BetOutcome& b : ctx.outcome.bets)
    for (size_t k = 1; k <= 3; ++k) b.horses.at(k) = nameOf(ctx, b.fields.at(k));
}

bool saveSettledRace(RaceDayContext& ctx) {
  // After a question the race screen is gone: the outcome says so.
  saveAsking(
      ctx.con, ctx.env.folder,
      [&] {
        return saveProgress(ctx.state, Program::RaceDay, ctx.state.continueFlag, NextProgram::RaceDay, ctx.outcome,
                            ctx.env.store);
      },
      [&] { ctx.outcome.onRaceScreen = false; });
  return ctx.outcome.onRaceScreen;
}

}  // namespace korven
