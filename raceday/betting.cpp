#include "raceday/context.h"

namespace korven {

void takeBets(RaceDayContext&) {}

float readStake(RaceDayContext&, int, int) { return 0; }

}  // namespace korven
