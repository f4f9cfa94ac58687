#include "hosts/terminal/terminal_main.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <system_error>

#include "common/language.h"
#include "common/savefolder.h"
#include "hosts/terminal/terminal_console.h"

namespace korven {

std::filesystem::path ownProgramFolder() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path();
}

void execProgram(const std::string& fileName) {
  const auto folder = ownProgramFolder();
  if (folder.empty() || fileName.empty()) return;
  const std::string path = (folder / fileName).string();
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  ::execv(path.c_str(), argv);
}

int programMain(ProgramLogic logic) {
  // One copy of the game per save folder, and a folder that takes a save,
  // before anything is shown or touched.
  if (std::string message; const int status = claimSaveFolder(".", message)) {
    std::fputs(message.c_str(), stderr);
    return status;
  }
  NextProgram next = NextProgram::End;
  try {
    // The console restores the terminal when it goes out of scope, also on
    // the way out of an exception, before any message is printed.
    TerminalConsole console;
    // The launcher's --sprache reaches every program of the ring through
    // the environment, which each hands on to the next.
    console.setLanguage(languageFromEnvironment(processLocaleVariables()));
    GameRandom random;
    ProgramEnv env{console, random, "."};
    next = logic(env);
    if (next != NextProgram::End) {
      console.prepareHandOver();
      execProgram(programFileName(next));
    }
  } catch (const SaveAbandoned& e) {
    // The players gave up a save that failed; the console is gone, so the
    // message stays in the terminal.
    std::fputs(e.what(), stderr);
    return folderUnusableStatus;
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
    std::fprintf(stderr, "Das Programm %s konnte nicht gestartet werden: es fehlt in %s oder ist nicht ausführbar.\n",
                 programFileName(next).c_str(), ownProgramFolder().string().c_str());
    return 1;
  }
  return 0;
}

}  // namespace korven
