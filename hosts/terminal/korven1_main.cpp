/*
 * Runs the management logic inside programMain, whose status becomes the exit code.
 */
#include "management/management.h"
#include "hosts/terminal/terminal_main.h"

int main() { return korven::programMain(korven::runCheckedManagement); }
