/*
 * Runs the race-day logic; main returns only when no successor takes over.
 */
#include "raceday/raceday.h"
#include "hosts/terminal/terminal_main.h"

int main() { return korven::programMain(korven::runRaceDay); }
