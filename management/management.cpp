#include "management/management.h"

#include "common/datafiles.h"
#include "common/savefolder.h"
#include "management/context.h"

namespace korven {

NextProgram runManagement(ProgramEnv& env) {
  ManagementContext ctx(env);
  if (const auto race = resumeInterruptedRace(ctx)) return *race;
  startUp(ctx);
  runWeek(ctx);
  if (!announceRace(ctx)) throw SaveAbandoned(env.folder, lastSaveError());
  return NextProgram::RaceEntry;
}

}  // namespace korven
