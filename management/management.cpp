#include "management/management.h"

#include "common/datafiles.h"
#include "common/savefolder.h"
#include "management/context.h"

namespace korven {

namespace {

// The run of the program once the saved game has been taken as it is, or
// put aside for a new game.
NextProgram runFrom(ManagementContext& ctx, bool newGame) {
  if (newGame) {
    beginNewGame(ctx);
  } else if (const auto race = startUp(ctx)) {
    return *race;
  }
  runWeek(ctx);
  announceRace(ctx);
  return NextProgram::RaceEntry;
}

}  // namespace

NextProgram runManagement(ProgramEnv& env) {
  ManagementContext ctx(env);
  // The start, the resume question and the new game are the host's.
  env.console.setAsker(KeyOffer::host);
  return runFrom(ctx, false);
}

NextProgram runCheckedManagement(ProgramEnv& env) {
  ManagementContext ctx(env);
  env.console.setAsker(KeyOffer::host);
  const SavedGameCheck check = checkSavedGameAtStart(ctx);
  if (check == SavedGameCheck::End) return NextProgram::End;
  return runFrom(ctx, check == SavedGameCheck::NewGame);
}

}  // namespace korven
