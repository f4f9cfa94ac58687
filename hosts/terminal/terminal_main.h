// The terminal host: each program of the ring is a process of its own that
// runs its logic on the real terminal and then replaces itself with the
// program the logic named.
#pragma once

#include <filesystem>
#include <string>

#include "common/program.h"

namespace korven {

// The folder of the running executable, where the other programs are.
std::filesystem::path ownProgramFolder();

// Replaces this process by the program with the given file name from the
// folder of the running executable (never from the current directory, never
// through PATH). Returns only when that failed.
void execProgram(const std::string& fileName);

// main() of each program: the save folder locked and tried, terminal,
// clock-seeded random source, the logic, then the hand-over.
int programMain(ProgramLogic logic);

}  // namespace korven
