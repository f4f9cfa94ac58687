#include "hosts/terminal/terminal_main.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <system_error>

#include "common/cp437.h"
#include "common/language.h"
#include "common/datafiles.h"
#include "common/savefolder.h"
#include "common/text.h"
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
  // The launcher's --sprache reaches every program of the ring through the
  // environment, which each hands on to the next; the messages after the
  // game speak it too.
  const Language language = languageFromEnvironment(processLocaleVariables());
  const auto say = [language](const Text& text) { return text.utf8(language); };
  // One copy of the game per save folder, and a folder that takes a save,
  // before anything is shown or touched.
  SaveStore store(".");
  if (std::string message; const int status = claimSaveFolder(store, message, language)) {
    std::fputs(message.c_str(), stderr);
    return status;
  }
  NextProgram next = NextProgram::End;
  try {
    // The console restores the terminal when it goes out of scope, also on
    // the way out of an exception, before any message is printed.
    TerminalConsole console(language);
    GameRandom random;
    next = runProgram(logic, console, random, store);
    if (next != NextProgram::End) {
      console.prepareHandOver();
      execProgram(programFileName(next));
    }
  } catch (const SaveAbandoned& e) {
    // The players gave up a save that failed; the console is gone, so the
    // message stays in the terminal.
    std::fputs(saveAbandonedMessage(e.folder, e.result, language).c_str(), stderr);
    return folderUnusableStatus;
  } catch (const SaveUnfinished& e) {
    std::fputs(saveUnfinishedMessage(e.folder, e.result, language).c_str(), stderr);
    return folderUnusableStatus;
  } catch (const NoKeyboard&) {
    // Nothing was saved since the last hand-over, so the saved game is the
    // one the program started with.
    std::fputs((say("Das Spiel wurde beendet: Es ist keine Tastatur angeschlossen."_t) + "\n" +
                say("Der zuletzt gespeicherte Spielstand bleibt erhalten."_t) + "\n")
                   .c_str(),
               stderr);
    return 3;
  } catch (const std::exception& e) {
    std::fputs((say("Das Spiel wurde wegen eines Fehlers beendet: "_t) + e.what() + "\n").c_str(), stderr);
    return 2;
  } catch (...) {
    std::fputs((say("Das Spiel wurde wegen eines unbekannten Fehlers beendet."_t) + "\n").c_str(), stderr);
    return 2;
  }
  if (next != NextProgram::End) {
    std::fputs((say("Das Programm "_t) + programFileName(next) + say(" konnte nicht gestartet werden: es fehlt in "_t) +
                ownProgramFolder().string() + say(" oder ist nicht ausführbar."_t) + "\n")
                   .c_str(),
               stderr);
    return 1;
  }
  return 0;
}

}  // namespace korven
