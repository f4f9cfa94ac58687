#pragma once

#include "common/program.h"

namespace korven {

// The whole run of this program; returns which program comes next.
NextProgram runManagement(ProgramEnv& env);

}  // namespace korven
