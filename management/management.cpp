#include "management/management.h"

#include "management/context.h"

namespace korven {

NextProgram runManagement(ProgramEnv& env) {
  ManagementContext ctx(env);
  if (const auto race = resumeInterruptedRace(ctx)) return *race;
  startUp(ctx);
  runWeek(ctx);
  if (!announceRace(ctx)) return NextProgram::End;
  return NextProgram::RaceEntry;
}

}  // namespace korven
