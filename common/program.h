// What every program of the ring gets to run with, and how it says which
// program comes next. Only the host acts on it: the terminal starts the
// next program in place of the running one, the in-process hosts run it
// next (common/inprocess_ring.h).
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

}  // namespace korven
