#include "raceday/context.h"

namespace korven {

void setUpRace(RaceDayContext&) {}

}  // namespace korven
