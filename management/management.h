#pragma once

#include "common/program.h"

namespace korven {

// The whole run of this program on the files as they are; returns which
// program comes next.
NextProgram runManagement(ProgramEnv& env);

// The same after the check of the saved game, as every host starts KORVEN1:
// a save the game could never have written is told before anything is
// played, and the players start a new game (its files moved aside) or end.
NextProgram runCheckedManagement(ProgramEnv& env);

}  // namespace korven
