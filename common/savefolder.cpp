/*
 * Turns the results of the save store into words for the players and into a decision whether to go
 * on. A host calls claimSaveFolder first, which yields an exit status and a message; during the
 * game saveAsking repeats a save and puts a question after each failure until it succeeds or
 * SaveAbandoned is thrown. Screen texts stay in code page 437, while the message functions convert
 * each finished line to UTF-8. Throughout, a file name in the SaveResult separates a committed
 * save that is not yet in place from one without such a file.
 */
#include "common/savefolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/journal.h"
#include "common/screen.h"
#include "common/text.h"

namespace korven {

namespace fs = std::filesystem;

namespace {

// A text of the catalogue in the players' language (code page 437).
std::string in(const Text& text, Language language) { return std::string(text.in(language)); }

}  // namespace

// A cause without a sentence of its own keeps its number and the system's text: on Linux error 27
// gives "Systemfehler 27 (File too large)" in the C locale.
std::string saveErrorCause(int error, Language language) {
  switch (error) {
    case 0:
    case storageRefused: return in("der Speicher hat das Spiel nicht angenommen"_t, language);
    case EACCES:
    case EPERM: return in("keine Schreibrechte"_t, language);
    case EROFS: return in("der Ordner ist schreibgeschützt"_t, language);
    case ENOSPC:
    case EDQUOT: return in("kein Platz mehr frei"_t, language);
    case ENOENT: return in("den Ordner gibt es nicht"_t, language);
    case ENOTDIR: return in("das ist kein Ordner"_t, language);
    case EIO: return in("Fehler beim Schreiben auf den Datenträger"_t, language);
    default: break;
  }
  return in("Systemfehler "_t, language) + std::to_string(error) + " (" + std::strerror(error) + ")";
}

// The caller leaves three rows free and room for folderWidth plus the eight characters of the
// label.
void printFolderAndCause(Console& con, int row, int column, const fs::path& folder, size_t folderWidth,
                         const SaveResult& result) {
  con.printAt(row, column, std::string("Ordner: "_t.in(con.language())) + folderText(folder, folderWidth));
  con.printAt(row + 1, column, std::string("Grund:  "_t.in(con.language())) + saveErrorCause(result.error, con.language()));
  if (!result.file.empty()) con.printAt(row + 2, column, std::string("Datei:  "_t.in(con.language())) + result.file);
}

void askAfterFailedSave(Console& con, const fs::path& folder, const SaveResult& result) {
  // Must stay a named object: it lives until the function is left, also when SaveAbandoned is
  // thrown below, and so covers the wait for the key.
  const JournalConsole::Pause notTheGames(con);
  Kit kit(con);
  kit.setColor(0, 3);
  con.clearScreen();
  kit.setColor(7, 4);
  kit.drawBox(5, 9, 61, 11);
  // A file of a committed save that is not in place: the save is kept and
  // finished by the next start, once the cause is gone.
  if (result.file.empty()) {
    kit.printAt(7, 12, "Das Spiel konnte nicht gespeichert werden."_t);
  } else {
    kit.printAt(7, 12, "Die Speicherung konnte nicht abgeschlossen werden:"_t);
    kit.printAt(8, 12, "eine Datei ließ sich nicht an ihren Platz bringen."_t);
  }
  printFolderAndCause(con, 10, 12, folder, 50, result);
  const Text& retry = "Noch einmal versuchen? (J)a (N)ein"_t;
  kit.printAt(14, 12, retry);
  if (result.file.empty()) {
    kit.printAt(15, 12, "Bei (N)ein endet das Spiel; der zuletzt ganz"_t);
    kit.printAt(16, 12, "gespeicherte Spielstand bleibt erhalten."_t);
  } else {
    kit.printAt(15, 12, "Bei (N)ein endet das Spiel; der nächste Start"_t);
    kit.printAt(16, 12, "bringt diese Speicherung zu Ende."_t);
  }
  // Every answer but the first choice ends the game, so the caller gets control back only for
  // another try.
  if (kit.ask(retry) != 1) throw SaveAbandoned(folder, result);
  kit.setColor(7, 0);
}

// The length is measured after the conversion to code page 437, where a character is one byte, so
// the cut never splits one. Width must be at least 3 for the dots: with width 10,
// "/home/anna/spiel" (16 characters) keeps its last 7 and becomes "...a/spiel".
std::string folderText(const fs::path& folder, size_t width) {
  std::string whole = folder.string();
  if (whole.empty() || whole[0] != '/') {
    char here[4096];
    // If the current folder cannot be found out, the path stays relative as given.
    if (::getcwd(here, sizeof here) != nullptr) whole = std::string(here) + "/" + whole;
  }
  // "." and a slash at the end add nothing to the name.
  for (bool cut = true; cut;) {
    // One cut can uncover the next, so it repeats until a pass changes nothing: "/spiele/./"
    // becomes "/spiele/." and then "/spiele". The size checks keep a lone "/" whole.
    cut = false;
    if (whole.size() > 2 && whole.compare(whole.size() - 2, 2, "/.") == 0) whole.resize(whole.size() - 2), cut = true;
    if (whole.size() > 1 && whole.back() == '/') whole.pop_back(), cut = true;
  }
  std::string text = utf8ToCp437(whole);
  if (text.size() <= width) return text;
  return "..." + text.substr(text.size() - (width - 3));
}

namespace {

constexpr size_t wholePath = 4096;

// One line of a message in the terminal (UTF-8).
std::string line(const std::string& cp437) { return cp437ToUtf8(cp437) + "\n"; }

// The folder on a line of its own.
std::string folderLine(const fs::path& folder, Language language) {
  return line(in("Ordner: "_t, language) + folderText(folder, wholePath));
}

// The folder, and how to go on.
std::string folderAndWayOn(const fs::path& folder, Language language) {
  return folderLine(folder, language) + line(in("Starten Sie es mit einem anderen Ordner: korven ORDNER"_t, language));
}

}  // namespace

std::string folderUnusableMessage(const fs::path& folder, int error, Language language) {
  return line(in("Das Spiel kann nicht gespeichert werden: "_t, language) + saveErrorCause(error, language) + ".") +
         folderAndWayOn(folder, language);
}

std::string folderInUseMessage(const fs::path& folder, Language language) {
  return line(in("Dieses Spiel wird schon in einem anderen Fenster gespielt."_t, language)) +
         folderLine(folder, language) +
         line(in("Spielen Sie dort weiter, oder starten Sie ein anderes Spiel: korven ORDNER"_t, language));
}

std::string saveAbandonedMessage(const fs::path& folder, const SaveResult& result, Language language) {
  // Past the commit point the way on is the same folder, whose next start finishes the save, so no
  // other folder is suggested here.
  if (!result.file.empty())
    return line(in("Das Spiel wurde beendet; die Speicherung ist nicht abgeschlossen: "_t, language) + result.file +
                ": " + saveErrorCause(result.error, language) + ".") +
           line(in("Der nächste Start bringt sie zu Ende, sobald der Grund behoben ist."_t, language)) +
           folderLine(folder, language);
  return line(in("Das Spiel wurde beendet, ohne zu speichern: "_t, language) + saveErrorCause(result.error, language) +
              ".") +
         line(in("Der zuletzt ganz gespeicherte Spielstand bleibt erhalten."_t, language)) +
         folderAndWayOn(folder, language);
}

std::string saveUnfinishedMessage(const fs::path& folder, const SaveResult& result, Language language) {
  // Recovery names a file when a rename failed, but none when flushing the folder failed; the line
  // then goes straight to the cause.
  const std::string file = result.file.empty() ? std::string() : result.file + ": ";
  return line(in("Die letzte Speicherung kann nicht abgeschlossen werden: "_t, language) + file +
              saveErrorCause(result.error, language) + ".") +
         line(in("Es wird nichts gespielt, bis der Grund behoben ist; dann bringt der Start sie zu Ende."_t, language)) +
         folderLine(folder, language);
}

void saveAsking(Console& con, const fs::path& folder, const std::function<SaveResult()>& save,
                const std::function<void()>& afterQuestion) {
  // The save runs at least once, and the loop ends only with a saved result or an exception, so
  // code after the call can rely on the save being done.
  for (SaveResult saved = save(); !saved; saved = save()) {
    askAfterFailedSave(con, folder, saved);
    if (afterQuestion) afterQuestion();
  }
}

SaveAbandoned::SaveAbandoned(const fs::path& f, SaveResult r)
    : std::runtime_error(saveAbandonedMessage(f, r)), folder(f), result(std::move(r)) {}

// The lock comes first because probe and recover both change files, which must not happen under
// another running copy. The message is set only together with a status other than 0.
int claimSaveFolder(SaveStore& store, std::string& message, Language language) {
  const fs::path& folder = store.folder();
  const FolderLock lock = store.lock();
  if (lock == FolderLock::InUse) {
    message = folderInUseMessage(folder, language);
    return folderInUseStatus;
  }
  // The program before this one in the ring hands on its lock, and has just
  // saved here.
  if (lock == FolderLock::Inherited) return 0;
  // An Unlocked folder comes here too: for a missing one the lock gives no reason, but the probe
  // returns ENOENT. Recovery could not replace this test, since it returns at once when nothing is
  // left over.
  if (const int error = store.probe(); error != 0) {
    message = folderUnusableMessage(folder, error, language);
    return folderUnusableStatus;
  }
  // A committed save that could not be put in place: nothing is played on
  // files of two saves; the start after the cause is gone finishes it.
  if (const SaveResult recovered = store.recover(); !recovered) {
    message = saveUnfinishedMessage(folder, recovered, language);
    return folderUnusableStatus;
  }
  return 0;
}

}  // namespace korven
