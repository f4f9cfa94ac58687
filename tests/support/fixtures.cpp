/*
 * Does the file-system work behind the tests: scratch folders that live as long as their object,
 * locales compiled by localedef, and files written and read back as raw bytes.
 */
#include "support/fixtures.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "common/datafiles.h"

namespace korven::testing {

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, the counter the folders within
  // one.
  path_ = std::filesystem::temp_directory_path() /
          ("korven-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // create_directories accepts an existing folder, so leftovers under the same name must go first.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

bool buildGermanLocale(const std::filesystem::path& folder, const std::string& charset) {
  const std::string command = "localedef -i de_DE -f " + charset + " '" + (folder / ("de_DE." + charset)).string() +
                              "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::map<std::string, std::string> filesIn(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().filename().string()] = readWholeFile(e.path());
  return files;
}

}  // namespace korven::testing
