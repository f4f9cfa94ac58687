/*
 * Hands runRaceDay to programMain and returns its result as exit code.
 */
#include "raceday/raceday.h"

int main() { return korven::programMain(korven::runRaceDay); }
