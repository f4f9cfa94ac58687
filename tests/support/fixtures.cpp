#include "support/fixtures.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "common/datafiles.h"

namespace korven::testing {

ScratchFolder::ScratchFolder() {
  // A name never used before: whatever an earlier run left behind (a disk
  // still mounted by a test that was killed) is never in the way.
  std::string pattern = (std::filesystem::temp_directory_path() / "korven-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder: " + pattern);
  path_ = pattern;
  // As a folder the players make: others may read it (a test runs the game
  // as a user who is not root).
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                          std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                          std::filesystem::perms::others_exec);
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
