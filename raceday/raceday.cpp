/*
 * Runs one race day over a shared context, passing over odds, bets and set-up when the loaded
 * outcome is already settled.
 */
#include "raceday/raceday.h"

#include "raceday/context.h"

namespace korven {

NextProgram runRaceDay(ProgramEnv& env) {
  RaceDayContext ctx(env);
  loadRaceDay(ctx);
  if (!ctx.outcome.settled && !ctx.endQuestionDue) {
    computeOdds(ctx);
    showOddsTable(ctx);
    takeBets(ctx);
    setUpRace(ctx);
  }
  if (!ctx.endQuestionDue) {
    showRaceResult(ctx);
    settleBets(ctx);
  }
  return endRaceDay(ctx);
}

}  // namespace korven
