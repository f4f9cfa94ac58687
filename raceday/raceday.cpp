#include "raceday/raceday.h"

#include "raceday/context.h"

namespace korven {

NextProgram runRaceDay(ProgramEnv& env) {
  RaceDayContext ctx(env);
  loadRaceDay(ctx);
  computeOdds(ctx);
  showOddsTable(ctx);
  takeBets(ctx);
  setUpRace(ctx);
  showRaceResult(ctx);
  settleBets(ctx);
  return endRaceDay(ctx);
}

}  // namespace korven
