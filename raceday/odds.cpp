#include "raceday/context.h"

namespace korven {

void loadRaceDay(RaceDayContext&) {}

void computeOdds(RaceDayContext&) {}

void showOddsTable(RaceDayContext&) {}

}  // namespace korven
