// Shared helpers for the tests: a scratch folder for data files and a
// program environment on the in-memory console with scripted draws.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "hosts/memory/memory_console.h"
#include "common/program.h"
#include "common/random.h"
#include "support/faulty_files.h"

namespace korven::testing {

// A fresh empty folder, removed again at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A program's surroundings in a scratch folder, whose saves a test can make
// fail (files).
struct TestEnv {
  MemoryConsole console;
  ScriptedRandom random;
  ScratchFolder folder;
  FaultyFiles files{folder.path()};
  SaveStore store{folder.path(), files};
  ProgramEnv env{console, random, store};
};

// Feeds keys one by one and keeps the screen as it stood at each key wait.
class KeyTape {
 public:
  explicit KeyTape(MemoryConsole& console) : console_(console) {
    console.setKeySource([this]() -> std::string {
      seen.push_back(console_.screen());
      if (keys_.empty()) throw KeyScriptExhausted("the program asked for more keys than the test gave");
      std::string k = keys_.front();
      keys_.pop_front();
      return k;
    });
  }
  KeyTape& add(const std::vector<std::string>& k) {
    keys_.insert(keys_.end(), k.begin(), k.end());
    return *this;
  }
  KeyTape& add(const std::string& k) {
    keys_.push_back(k);
    return *this;
  }
  size_t left() const { return keys_.size(); }

  std::vector<ScreenBuffer> seen;  // one per key read, before it was read

 private:
  MemoryConsole& console_;
  std::deque<std::string> keys_;
};

// Builds the German locale of the given character set ("UTF-8",
// "ISO-8859-1") into a folder, for LOCPATH; false where this machine cannot.
bool buildGermanLocale(const std::filesystem::path& folder, const std::string& charset);

// Writes bytes to a file (for prepared data files).
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// The files of a folder (not its folders) by name, with their bytes.
std::map<std::string, std::string> filesIn(const std::filesystem::path& folder);

}  // namespace korven::testing
