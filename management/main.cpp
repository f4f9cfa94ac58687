/*
 * Hands runManagement to programMain and returns its result as exit status.
 */
#include "management/management.h"

int main() { return korven::programMain(korven::runManagement); }
