#include "common/savestore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/datafiles.h"
#include "common/racefiles.h"

namespace korven {

namespace fs = std::filesystem;

namespace {

// Every file a save writes; what a marker lists is taken from here alone,
// so a damaged marker can never name a file outside the game's own.
const std::vector<std::string>& knownFiles() {
  static const std::vector<std::string> names{playerFileName, horseFileName,     jockeyFileName,  raceFileName,
                                              fieldCountFileName, dueRecordFileName, journalFileName};
  return names;
}

bool known(std::string_view name) {
  const auto& names = knownFiles();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string temp(const std::string& name) { return name + tempSuffix; }

std::vector<std::string> leftoverNames() {
  std::vector<std::string> names{commitMarkerName, temp(commitMarkerName)};
  for (const std::string& f : knownFiles()) names.push_back(temp(f));
  return names;
}

// The files a marker lists, in its order; the known files for a marker
// that cannot be read as one.
std::vector<std::string> listedFiles(const std::optional<std::string>& marker) {
  std::vector<std::string> names;
  if (marker) {
    std::string_view rest = *marker;
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      if (end == std::string_view::npos) break;
      const std::string_view name = rest.substr(0, end);
      if (!known(name)) return knownFiles();
      names.emplace_back(name);
      rest.remove_prefix(end + 1);
    }
  }
  return names.empty() ? knownFiles() : names;
}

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

}  // namespace

// --- the folder on the disk

DiskFiles::DiskFiles(fs::path folder) : folder_(folder.empty() ? fs::path(".") : std::move(folder)) {}

DiskFiles::~DiskFiles() {
  if (appendFd_ >= 0) ::close(appendFd_);
}

std::optional<std::string> DiskFiles::read(const std::string& name) {
  struct stat info {};
  if (::stat(path(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return readWholeFile(path(name));
}

int DiskFiles::write(const std::string& name, std::string_view bytes) {
  if (name == appendName_) {
    ::close(appendFd_);
    appendFd_ = -1;
    appendName_.clear();
  }
  return writeFileDurably(path(name), bytes);
}

int DiskFiles::rename(const std::string& from, const std::string& to) {
  // A file renamed over the one kept open for appending replaces it.
  if (to == appendName_ || from == appendName_) {
    ::close(appendFd_);
    appendFd_ = -1;
    appendName_.clear();
  }
  return std::rename(path(from).c_str(), path(to).c_str()) == 0 ? 0 : errno;
}

int DiskFiles::remove(const std::string& name) {
  if (name == appendName_) {
    ::close(appendFd_);
    appendFd_ = -1;
    appendName_.clear();
  }
  return ::unlink(path(name).c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

int DiskFiles::sync() { return syncFolderDurably(folder_); }

int DiskFiles::append(const std::string& name, std::string_view bytes) {
  if (name != appendName_) {
    if (appendFd_ >= 0) ::close(appendFd_);
    appendName_.clear();
    appendFd_ = ::open(path(name).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (appendFd_ < 0) return errno;
    appendName_ = name;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(appendFd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  // The data alone: the file's length is part of what fdatasync flushes.
  return ::fdatasync(appendFd_) == 0 ? 0 : errno;
}

bool DiskFiles::anyOf(const std::vector<std::string>& names) {
  // One look at the folder instead of one question per name, since every
  // start and every save asks it and the answer is almost always no.
  // Unknown (the folder cannot be listed) counts as yes.
  DIR* dir = ::opendir(folder_.c_str());
  if (dir == nullptr) return true;
  bool found = false;
  while (!found) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      found = errno != 0;
      break;
    }
    found = std::find(names.begin(), names.end(), entry->d_name) != names.end();
  }
  ::closedir(dir);
  return found;
}

// --- the store

SaveStore::SaveStore(fs::path folder)
    : folder_(folder), own_(std::make_unique<DiskFiles>(std::move(folder))), files_(own_.get()) {}

SaveStore::SaveStore(fs::path folder, FolderFiles& files) : folder_(std::move(folder)), files_(&files) {}

SaveStore::~SaveStore() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::string SaveStore::read(const std::string& name) { return files_->read(name).value_or(""); }

FolderLock SaveStore::lock() {
  const fs::path folder = folder_.empty() ? fs::path(".") : folder_;
  struct stat info {};
  // A folder that is not there cannot be locked; the probe tells why.
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return FolderLock::Unlocked;
  if (lockFd_ >= 0) return FolderLock::Taken;
  if (inheritedLock(info) >= 0) return FolderLock::Inherited;
  // Without O_CLOEXEC: the next program of the ring inherits it.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return FolderLock::Unlocked;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    return FolderLock::Taken;
  }
  const int error = errno;
  ::close(fd);
  return error == EWOULDBLOCK ? FolderLock::InUse : FolderLock::Unlocked;
}

int SaveStore::probe() {
  const fs::path folder = folder_.empty() ? fs::path(".") : folder_;
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  const std::string tempName = temp(probeName);
  // What a probe that was stopped left behind.
  files_->remove(tempName);
  files_->remove(probeName);
  // As much as a save of the game writes, so that a disk with room for
  // less is found out here.
  int error = files_->write(tempName, std::string(8192, ' '));
  if (error == 0) error = files_->rename(tempName, probeName);
  if (error == 0) error = files_->sync();
  if (error == 0) error = files_->remove(probeName);
  files_->remove(tempName);
  files_->remove(probeName);
  return error;
}

SaveResult SaveStore::commit(const std::vector<FileToWrite>& files) {
  // A committed save that is not yet all in place is finished first:
  // otherwise this save would overwrite the temporaries its marker still
  // points to. Until it is, nothing newer can be saved.
  if (SaveResult earlier = recover(); !earlier) return earlier;
  const std::string markerTemp = temp(commitMarkerName);
  // A failure before the commit point takes away what this save wrote, so
  // that the folder holds the old game alone; its cause stays.
  auto giveUp = [&](int error) {
    files_->remove(commitMarkerName);
    files_->remove(markerTemp);
    for (const FileToWrite& f : files) files_->remove(temp(f.name));
    files_->sync();
    return SaveResult::failed(error);
  };
  std::string markerText;
  for (const FileToWrite& f : files) {
    if (const int error = files_->write(temp(f.name), f.bytes)) return giveUp(error);
    markerText += f.name + "\n";
  }
  if (const int error = files_->write(markerTemp, markerText)) return giveUp(error);
  if (const int error = files_->rename(markerTemp, commitMarkerName)) return giveUp(error);
  // A marker that never became durable goes again, so that neither this
  // store nor a later start finishes a save that was reported failed.
  if (const int error = files_->sync()) return giveUp(error);
  // The commit point: from here on the new game is saved. A file that
  // cannot be put in place keeps the marker, so the next recovery finishes
  // the save once the cause is gone; the players are told which file.
  for (const FileToWrite& f : files)
    if (const int error = files_->rename(temp(f.name), f.name)) return SaveResult::failed(error, f.name);
  // The files must be in place for good before the marker goes; should the
  // flush fail, the marker stays and finds nothing left to do.
  if (files_->sync() != 0) return SaveResult::done();
  // A marker that outlives a crash finds nothing left to do, so its
  // removal needs no flush of its own.
  files_->remove(commitMarkerName);
  files_->settle();
  return SaveResult::done();
}

SaveResult SaveStore::recover() {
  static const std::vector<std::string> leftovers = leftoverNames();
  if (!files_->anyOf(leftovers)) return SaveResult::done();
  if (files_->anyOf({commitMarkerName})) {
    // Every save first finishes what an earlier one left, so the
    // temporaries of the marker's files are all of the committed save.
    for (const std::string& name : listedFiles(files_->read(commitMarkerName))) {
      if (!files_->anyOf({temp(name)})) continue;
      if (const int error = files_->rename(temp(name), name)) {
        files_->sync();
        return SaveResult::failed(error, name);
      }
    }
    if (const int error = files_->sync()) return SaveResult::failed(error);
    files_->remove(commitMarkerName);
  }
  // Whatever else is left belongs to a save that never reached its commit.
  files_->remove(temp(commitMarkerName));
  for (const std::string& name : knownFiles()) files_->remove(temp(name));
  files_->sync();
  files_->settle();
  return SaveResult::done();
}

}  // namespace korven
