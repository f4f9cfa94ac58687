#include "raceday/context.h"

namespace korven {

NextProgram endRaceDay(RaceDayContext&) { return NextProgram::End; }

}  // namespace korven
