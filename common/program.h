// What every program of the ring gets to run with, and how it says which
// program comes next. Only the host acts on it: the terminal starts the
// next program in place of the running one, the in-process hosts run it
// next (common/inprocess_ring.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/console.h"
#include "common/random.h"
#include "common/savestore.h"

namespace korven {

enum class NextProgram { End, Management, RaceEntry, RaceDay };

// "KORVEN1.EXE", "KORVEN2.QBC", "KORVEN3.QBC"; "" for End.
std::string programFileName(NextProgram program);

struct ProgramEnv {
 private:
  // The store of a folder given by its path alone.
  std::shared_ptr<SaveStore> own_;

 public:
  // The store's saves take their seeds from the random source, which goes
  // on from them.
  ProgramEnv(Console& c, Random& r, SaveStore& s) : console(c), random(r), store(s), folder(s.folder()) {
    store.attach(store.journal(), &random);
  }
  // A folder of the disk with a store of its own (tools and tests).
  ProgramEnv(Console& c, Random& r, const std::filesystem::path& f)
      : own_(std::make_shared<SaveStore>(f)), console(c), random(r), store(*own_), folder(f) {
    store.attach(nullptr, &random);
  }
  ~ProgramEnv() {
    if (store.random() == &random) store.attach(store.journal(), nullptr);
  }
  ProgramEnv(const ProgramEnv&) = delete;
  ProgramEnv& operator=(const ProgramEnv&) = delete;

  Console& console;
  Random& random;
  SaveStore& store;
  std::filesystem::path folder;  // where the data files live, for what the players are told
};

using ProgramLogic = NextProgram (*)(ProgramEnv&);

// Runs one program of the ring on the host's console with the journal of
// keys between the two (common/journal.h).
NextProgram runProgram(ProgramLogic logic, Console& host, Random& random, SaveStore& store);

}  // namespace korven
