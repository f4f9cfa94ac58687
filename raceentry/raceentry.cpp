#include "raceentry/raceentry.h"

namespace korven {

NextProgram runRaceEntry(ProgramEnv&) { return NextProgram::End; }

}  // namespace korven
