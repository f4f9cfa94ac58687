// What every program of the ring gets to run with, and how it says which
// program comes next. Only main() performs the hand-over.
#pragma once

#include <filesystem>
#include <string>

#include "common/console.h"
#include "common/random.h"

namespace korven {

enum class NextProgram { End, Management, RaceEntry, RaceDay };

// "KORVEN1.EXE", "KORVEN2.QBC", "KORVEN3.QBC"; "" for End.
std::string programFileName(NextProgram program);

struct ProgramEnv {
  Console& console;
  Random& random;
  std::filesystem::path folder;  // where the data files live (the current directory)
};

using ProgramLogic = NextProgram (*)(ProgramEnv&);

// The folder of the running executable, where the other programs are.
std::filesystem::path ownProgramFolder();

// Replaces this process by the program with the given file name from the
// folder of the running executable (never from the current directory, never
// through PATH). Returns only when that failed.
void execProgram(const std::string& fileName);

// main() of each program: terminal, clock-seeded random source, the logic,
// then the hand-over. Implemented with the terminal back end.
int programMain(ProgramLogic logic);

}  // namespace korven
