#include "raceentry/raceentry.h"

#include "common/datafiles.h"
#include "common/ring.h"
#include "raceentry/context.h"

namespace korven {

NextProgram runRaceEntry(ProgramEnv& env) {
  RaceEntryContext ctx(env);
  ctx.state = loadGameState(Program::RaceEntry, env.store);
  // The entries go on from the save that handed the race over, at the very
  // key of a stop.
  takeUpSavedGame(env);
  enterAllPlayers(ctx);
  addComputerField(ctx);
  saveRaceEntry(ctx);
  showWaitingMessage(ctx);
  return NextProgram::RaceDay;
}

}  // namespace korven
