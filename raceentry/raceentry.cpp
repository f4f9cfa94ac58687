/*
 * Loads the game, takes the players' entries before computer horses fill the remaining places,
 * saves, and names the race day as next program.
 */
#include "raceentry/raceentry.h"

#include "common/datafiles.h"
#include "raceentry/context.h"

namespace korven {

NextProgram runRaceEntry(ProgramEnv& env) {
  RaceEntryContext ctx(env);
  ctx.state = loadGameState(Program::RaceEntry, env.folder);
  enterAllPlayers(ctx);
  addComputerField(ctx);
  saveRaceEntry(ctx);
  showWaitingMessage(ctx);
  return NextProgram::RaceDay;
}

}  // namespace korven
