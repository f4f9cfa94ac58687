#include <cstdio>
#include <exception>

#include "common/program.h"
#include "common/terminal_console.h"

namespace korven {

int programMain(ProgramLogic logic) {
  NextProgram next = NextProgram::End;
  try {
    // The console restores the terminal when it goes out of scope, also on
    // the way out of an exception, before any message is printed.
    TerminalConsole console;
    GameRandom random;
    ProgramEnv env{console, random, "."};
    next = logic(env);
    if (next != NextProgram::End) {
      console.prepareHandOver();
      execProgram(programFileName(next));
    }
  } catch (const NoKeyboard&) {
    // Nothing was saved since the last hand-over, so the saved game is the
    // one the program started with.
    std::fprintf(stderr,
                 "Das Spiel wurde beendet: Es ist keine Tastatur angeschlossen.\n"
                 "Der zuletzt gespeicherte Spielstand bleibt erhalten.\n");
    return 3;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Das Spiel wurde wegen eines Fehlers beendet: %s\n", e.what());
    return 2;
  } catch (...) {
    std::fprintf(stderr, "Das Spiel wurde wegen eines unbekannten Fehlers beendet.\n");
    return 2;
  }
  if (next != NextProgram::End) {
    std::fprintf(stderr, "Das Programm %s konnte nicht gestartet werden: es fehlt in %s oder ist nicht ausf\xC3\xBChrbar.\n",
                 programFileName(next).c_str(), ownProgramFolder().string().c_str());
    return 1;
  }
  return 0;
}

}  // namespace korven
