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
#include "common/text.h"

namespace korven {

namespace fs = std::filesystem;

namespace {

bool sameFolder(const struct stat& a, const struct stat& b) {
  return S_ISDIR(a.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A descriptor of the folder that this process was handed by the program
// before it, and the lock taken through it: -1 when there is none.
int inheritedLock(const struct stat& folder) {
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) return -1;
  int found = -1;
  while (const dirent* e = ::readdir(fds)) {
    char* end = nullptr;
    const long fd = std::strtol(e->d_name, &end, 10);
    if (end == e->d_name || *end != '\0' || fd == ::dirfd(fds)) continue;
    struct stat info {};
    if (::fstat(static_cast<int>(fd), &info) != 0 || !sameFolder(info, folder)) continue;
    // Locking again through the description that holds the lock succeeds;
    // through another one it fails while the holder lives.
    if (::flock(static_cast<int>(fd), LOCK_EX | LOCK_NB) == 0) {
      found = static_cast<int>(fd);
      break;
    }
  }
  ::closedir(fds);
  return found;
}

constexpr const char* probeName = "SPEICHERPROBE";
constexpr const char* probeTemp = "SPEICHERPROBE.NEU";

// A text of the catalogue in the players' language (code page 437).
std::string in(const Text& text, Language language) { return std::string(text.in(language)); }

}  // namespace

FolderLock lockSaveFolder(const fs::path& folder) {
  struct stat info {};
  // A folder that is not there cannot be locked; the probe tells why.
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return FolderLock::Unlocked;
  if (inheritedLock(info) >= 0) return FolderLock::Inherited;
  // Without O_CLOEXEC: the next program of the ring inherits it.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return FolderLock::Unlocked;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock::Taken;
  const int error = errno;
  ::close(fd);
  return error == EWOULDBLOCK ? FolderLock::InUse : FolderLock::Unlocked;
}

int probeSaveFolder(const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  const fs::path temp = folder / probeTemp;
  const fs::path done = folder / probeName;
  // What a probe that was stopped left behind.
  ::unlink(temp.c_str());
  ::unlink(done.c_str());
  // As much as a save of the game writes, so that a disk with room for
  // less is found out here.
  int error = writeFileDurably(temp, std::string(8192, ' '));
  if (error == 0 && ::rename(temp.c_str(), done.c_str()) != 0) error = errno;
  if (error == 0) error = syncFolderDurably(folder);
  if (error == 0 && ::unlink(done.c_str()) != 0) error = errno;
  ::unlink(temp.c_str());
  ::unlink(done.c_str());
  return error;
}

std::string saveErrorCause(int error, Language language) {
  switch (error) {
    case 0: return in("der Speicher hat das Spiel nicht angenommen"_t, language);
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

void printFolderAndCause(Console& con, int row, int column, const fs::path& folder, size_t folderWidth, int error) {
  con.printAt(row, column, std::string("Ordner: "_t.in(con.language())) + folderText(folder, folderWidth));
  con.printAt(row + 1, column, std::string("Grund:  "_t.in(con.language())) + saveErrorCause(error, con.language()));
}

std::string folderText(const fs::path& folder, size_t width) {
  std::string whole = folder.string();
  if (whole.empty() || whole[0] != '/') {
    char here[4096];
    if (::getcwd(here, sizeof here) != nullptr) whole = std::string(here) + "/" + whole;
  }
  // "." and a slash at the end add nothing to the name.
  for (bool cut = true; cut;) {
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

std::string saveAbandonedMessage(const fs::path& folder, int error, Language language) {
  return line(in("Das Spiel wurde beendet, ohne zu speichern: "_t, language) + saveErrorCause(error, language) + ".") +
         line(in("Der zuletzt ganz gespeicherte Spielstand bleibt erhalten."_t, language)) +
         folderAndWayOn(folder, language);
}

SaveAbandoned::SaveAbandoned(const fs::path& f, int e)
    : std::runtime_error(saveAbandonedMessage(f, e)), folder(f), error(e) {}

int claimSaveFolder(const std::filesystem::path& folder, std::string& message, Language language) {
  const FolderLock lock = lockSaveFolder(folder);
  if (lock == FolderLock::InUse) {
    message = folderInUseMessage(folder, language);
    return folderInUseStatus;
  }
  // The program before this one in the ring hands on its lock, and has just
  // saved here.
  if (lock == FolderLock::Inherited) return 0;
  if (const int error = probeSaveFolder(folder); error != 0) {
    message = folderUnusableMessage(folder, error, language);
    return folderUnusableStatus;
  }
  return 0;
}

}  // namespace korven
