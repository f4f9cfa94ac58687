/*
 * Runs one race day from loading to end question; a race already settled before a stop skips
 * betting and running, and may skip its results too.
 */
#include "raceday/raceday.h"

#include "raceday/context.h"

namespace korven {

NextProgram runRaceDay(ProgramEnv& env) {
  RaceDayContext ctx(env);
  loadRaceDay(ctx);
  const bool endQuestion = ctx.takenUpAt && std::holds_alternative<EndQuestion>(*ctx.takenUpAt);
  if (!ctx.takenUpAt) {
    computeOdds(ctx);
    showOddsTable(ctx);
    takeBets(ctx);
    setUpRace(ctx);
  }
  if (!endQuestion) {
    showRaceResult(ctx);
    settleBets(ctx);
  }
  return endRaceDay(ctx);
}

}  // namespace korven
