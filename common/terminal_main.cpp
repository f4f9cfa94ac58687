#include <cstdio>

#include "common/program.h"
#include "common/terminal_console.h"

namespace korven {

int programMain(ProgramLogic logic) {
  NextProgram next = NextProgram::End;
  {
    TerminalConsole console;
    GameRandom random;
    ProgramEnv env{console, random, "."};
    next = logic(env);
    if (next != NextProgram::End) {
      console.prepareHandOver();
      execProgram(programFileName(next));
    }
  }
  if (next != NextProgram::End) {
    std::fprintf(stderr, "Das Programm %s konnte nicht gestartet werden.\n", programFileName(next).c_str());
    return 1;
  }
  return 0;
}

}  // namespace korven
