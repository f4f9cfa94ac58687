// The save folder of one game: every save, load and recovery, the folder's
// lock and the journal of the keys go through one SaveStore, which a host
// makes for its game and hands to each program of the ring (ProgramEnv).
// A store keeps nothing in common with another one, so one process can hold
// many games.
//
// The files themselves are reached through FolderFiles, a handful of steps
// (read, write durably, rename, remove, sync the folder, append durably).
// A store that changes some of them wraps another one: the page keeps its
// folder in memory and stores it in the browser at every sync, the tests
// inject the faults of a full disk or a killed program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korven {

class Random;
class JournalConsole;

// The cause of a step that a storage refused without an errno (the
// browser's).
constexpr int storageRefused = -1;

// How a save (or the recovery of an interrupted one) ended.
struct SaveResult {
  bool saved = true;
  // The errno of the step that failed, or storageRefused.
  int error = 0;
  // A file of a committed save that could not be put in place; "" when the
  // save failed before its commit point (the old game stays whole).
  std::string file;

  operator bool() const { return saved; }  // NOLINT: read as "saved"
  static SaveResult done() { return {}; }
  static SaveResult failed(int error, std::string file = "") { return {false, error, std::move(file)}; }
};

// The steps of a folder's files, by their names in the folder.
class FolderFiles {
 public:
  virtual ~FolderFiles() = default;
  // The whole file; nothing when it is missing or no plain file.
  virtual std::optional<std::string> read(const std::string& name) = 0;
  // The whole file written and flushed to the disk: 0 or the errno.
  virtual int write(const std::string& name, std::string_view bytes) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  // 0 also when there was nothing to remove.
  virtual int remove(const std::string& name) = 0;
  // The folder's names (renames, removals) flushed to the disk.
  virtual int sync() = 0;
  // Bytes added at the end of a file and flushed, before the call returns.
  virtual int append(const std::string& name, std::string_view bytes) = 0;
  // Whether any of the names is in the folder; true when it cannot be told.
  virtual bool anyOf(const std::vector<std::string>& names) = 0;
  // After the last step of a save or a recovery (the marker's removal),
  // which a disk needs no flush for; a folder kept in memory is stored.
  virtual void settle() {}
};

// A folder on the disk.
class DiskFiles : public FolderFiles {
 public:
  explicit DiskFiles(std::filesystem::path folder);
  ~DiskFiles() override;
  DiskFiles(const DiskFiles&) = delete;
  DiskFiles& operator=(const DiskFiles&) = delete;

  std::optional<std::string> read(const std::string& name) override;
  int write(const std::string& name, std::string_view bytes) override;
  int rename(const std::string& from, const std::string& to) override;
  int remove(const std::string& name) override;
  int sync() override;
  int append(const std::string& name, std::string_view bytes) override;
  bool anyOf(const std::vector<std::string>& names) override;

 private:
  std::filesystem::path path(const std::string& name) const { return folder_ / name; }
  std::filesystem::path folder_;
  // The file appended to last, kept open: a key of the journal costs one
  // write and one flush.
  std::string appendName_;
  int appendFd_ = -1;
};

// Hands every step on to another FolderFiles; a wrapper overrides the
// steps it changes.
class WrappedFiles : public FolderFiles {
 public:
  explicit WrappedFiles(FolderFiles& inner) : inner_(inner) {}
  std::optional<std::string> read(const std::string& name) override { return inner_.read(name); }
  int write(const std::string& name, std::string_view bytes) override { return inner_.write(name, bytes); }
  int rename(const std::string& from, const std::string& to) override { return inner_.rename(from, to); }
  int remove(const std::string& name) override { return inner_.remove(name); }
  int sync() override { return inner_.sync(); }
  int append(const std::string& name, std::string_view bytes) override { return inner_.append(name, bytes); }
  bool anyOf(const std::vector<std::string>& names) override { return inner_.anyOf(names); }
  void settle() override { inner_.settle(); }

 protected:
  FolderFiles& inner_;
};

// A file of a save and its new bytes.
struct FileToWrite {
  std::string name;
  std::string bytes;
};

// Where the folder's lock stands (see SaveStore::lock).
enum class FolderLock {
  Taken,      // this store holds the lock now, first of its ring
  Inherited,  // the program before it in the ring holds it and handed it on
  InUse,      // another copy of the game plays in this folder
  Unlocked,   // the folder cannot be locked here (a network file system): play on without
};

class SaveStore {
 public:
  // The folder on the disk.
  explicit SaveStore(std::filesystem::path folder);
  // The folder's files reached through files (which the store does not own).
  SaveStore(std::filesystem::path folder, FolderFiles& files);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // The folder's path, for what the players are told.
  const std::filesystem::path& folder() const { return folder_; }
  FolderFiles& files() { return *files_; }

  // A file's bytes, "" when it is missing.
  std::string read(const std::string& name);

  // --- the lock and the probe

  // An exclusive advisory lock on the folder itself (flock on a descriptor
  // of the folder, so no file is left in it), held as long as the store
  // lives. In the terminal the descriptor is handed on to the next program
  // of the ring, which finds it (Inherited); the kernel frees the lock when
  // the last of them ends, also when it is killed. Touches no file.
  FolderLock lock();
  // Creates, writes, syncs, renames and removes a file, as a save does: 0,
  // or the errno of the step that failed. Leaves nothing behind.
  int probe();

  // --- saves

  // Writes the files to temporaries and flushes them, writes the commit
  // marker that lists them and makes it durable (the commit point), renames
  // them into place in the order given, flushes the folder, and only then
  // removes the marker. What fails before the commit point takes this
  // save's temporaries away and leaves the old save whole. What fails after
  // it is told with the file and its cause, and the marker stays, so that
  // this save is finished by the next recovery once the cause is gone.
  SaveResult commit(const std::vector<FileToWrite>& files);
  // Finishes a committed save that was interrupted (its marker is there),
  // or takes away the temporaries of one that was not committed. A file it
  // cannot put in place is told, and the marker and the files not yet in
  // place stay: files of two saves never stand side by side for long, and
  // the next recovery tries again.
  SaveResult recover();

  // --- checkpoints and the journal of keys (common/journal.h)

  // The program under way: its console with the journal (runProgram), and
  // its random source (ProgramEnv), which gives each save its seed and goes
  // on from it.
  void attach(JournalConsole* journal, Random* random) {
    journal_ = journal;
    random_ = random;
  }
  JournalConsole* journal() { return journal_; }
  Random* random() { return random_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<FolderFiles> own_;
  FolderFiles* files_;
  int lockFd_ = -1;
  JournalConsole* journal_ = nullptr;
  Random* random_ = nullptr;
};

// The game's own files beside the five data files, which every save and
// recovery knows.
inline constexpr const char* commitMarkerName = "SPEICHER.MRK";
// The keys taken since the last save (common/journal.h), and where one that
// does not fit its save is put aside.
inline constexpr const char* journalFileName = "TASTEN.DAT";
inline constexpr const char* journalAsideName = "TASTEN.ALT";
inline constexpr const char* tempSuffix = ".NEU";

}  // namespace korven
