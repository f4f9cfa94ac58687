#include "raceday/context.h"

namespace korven {

void showRaceResult(RaceDayContext&) {}

}  // namespace korven
