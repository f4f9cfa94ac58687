#include "management/management.h"

#include "common/datafiles.h"
#include "common/savefolder.h"
#include "management/context.h"

namespace korven {

namespace {

NextProgram weekAndRace(ManagementContext& ctx) {
  runWeek(ctx);
  if (!announceRace(ctx)) throw SaveAbandoned(ctx.env.folder, lastSaveError());
  return NextProgram::RaceEntry;
}

}  // namespace

NextProgram runManagement(ProgramEnv& env) {
  ManagementContext ctx(env);
  if (const auto race = resumeInterruptedRace(ctx)) return *race;
  startUp(ctx);
  return weekAndRace(ctx);
}

NextProgram runCheckedManagement(ProgramEnv& env) {
  ManagementContext ctx(env);
  switch (checkSavedGameAtStart(ctx)) {
    case SavedGameCheck::Whole: break;
    case SavedGameCheck::End: return NextProgram::End;
    case SavedGameCheck::NewGame:
      beginNewGame(ctx);
      return weekAndRace(ctx);
  }
  return runManagement(env);
}

}  // namespace korven
