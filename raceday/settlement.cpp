#include "raceday/context.h"

namespace korven {

void settleBets(RaceDayContext&) {}

}  // namespace korven
