#include "common/program.h"

#include <unistd.h>

#include <system_error>

namespace korven {

std::string programFileName(NextProgram program) {
  switch (program) {
    case NextProgram::Management: return "KORVEN1.EXE";
    case NextProgram::RaceEntry: return "KORVEN2.QBC";
    case NextProgram::RaceDay: return "KORVEN3.QBC";
    case NextProgram::End: break;
  }
  return "";
}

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

}  // namespace korven
