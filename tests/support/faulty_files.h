// A save folder on the disk whose steps a test can make fail: from a step on
// as if the program had been killed there (that step and every one after it
// does nothing), every write with an errno (a full disk), or the syncs that
// a storage refuses. Steps are the changes a save makes (writes, renames,
// removals, syncs, appends), counted from 1.
#pragma once

#include <cerrno>
#include <filesystem>
#include <functional>

#include "common/savestore.h"

namespace korven::testing {

class FaultyFiles : public WrappedFiles {
 public:
  explicit FaultyFiles(const std::filesystem::path& folder) : WrappedFiles(disk_), disk_(folder) {}

  // Asked before each step with its number; false kills the save there.
  std::function<bool(int step)> stepAllowed;
  // Every write (and append) fails with this errno while it is not 0.
  int writeError = 0;
  // Asked at each write (and append): an errno fails it, 0 lets it through.
  std::function<int()> writeFault;
  // Asked at each sync of the folder; false refuses it (a storage that
  // takes nothing).
  std::function<bool()> syncAllowed;
  // Renames into these names fail with this errno (a file that cannot be
  // put in place).
  std::string renameRefusedTo;
  int renameError = EISDIR;

  int steps() const { return steps_; }
  bool killed() const { return killed_; }
  // Back to life, as after a new start.
  void revive() {
    killed_ = false;
    steps_ = 0;
  }

  int write(const std::string& name, std::string_view bytes) override {
    if (!step()) return EIO;
    if (const int fault = writeFault ? writeFault() : 0) return fault;
    if (writeError != 0) return writeError;
    return inner_.write(name, bytes);
  }
  int rename(const std::string& from, const std::string& to) override {
    if (!step()) return EIO;
    if (!renameRefusedTo.empty() && to == renameRefusedTo) return renameError;
    return inner_.rename(from, to);
  }
  int remove(const std::string& name) override { return step() ? inner_.remove(name) : EIO; }
  int sync() override {
    if (!step()) return EIO;
    if (syncAllowed && !syncAllowed()) return storageRefused;
    return inner_.sync();
  }
  int append(const std::string& name, std::string_view bytes) override {
    if (!step()) return EIO;
    if (const int fault = writeFault ? writeFault() : 0) return fault;
    if (writeError != 0) return writeError;
    return inner_.append(name, bytes);
  }
  void settle() override {
    if (!killed_) inner_.settle();
  }

 private:
  bool step() {
    if (killed_) return false;
    ++steps_;
    if (stepAllowed && !stepAllowed(steps_)) killed_ = true;
    return !killed_;
  }
  DiskFiles disk_;
  int steps_ = 0;
  bool killed_ = false;
};

}  // namespace korven::testing
