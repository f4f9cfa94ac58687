/*
 * Runs the race entry under programMain, whose result becomes the exit code.
 */
#include "raceentry/raceentry.h"

int main() { return korven::programMain(korven::runRaceEntry); }
