// The set-up behind ./play and ./test as a user who is not root meets it:
// silent when everything is there, and the one command to run, naming
// exactly what is missing, when something is not.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/fixtures.h"

namespace fs = std::filesystem;
using korven::testing::ScratchFolder;

namespace {

struct CheckRun {
  int status = -1;
  std::string output;  // standard output and error together
};

std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class SetupScript : public ::testing::Test {
 protected:
  void SetUp() override {
    // A copy where any user may read it: the checkout itself may sit in a
    // folder that only its owner can enter.
    fs::create_directories(scratch_.path() / "scripts");
    fs::copy_file(fs::path(KORVEN_SOURCE_DIR) / "scripts" / "setup.sh", scratch_.path() / "scripts" / "setup.sh");
    fs::permissions(scratch_.path(), fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
  }

  // Runs the package check of a purpose as a user who is not root (root
  // turns into nobody) with the given PATH.
  CheckRun missingCheck(const std::string& purpose, const std::string& path) {
    const std::string script = "source " + quote((scratch_.path() / "scripts" / "setup.sh").string()) +
                               " && korven_install_missing " + purpose;
    std::string command = "env -i PATH=" + quote(path) + " bash -c " + quote(script);
    if (::geteuid() == 0) command = "setpriv --reuid=nobody --regid=nogroup --clear-groups " + command;
    CheckRun run;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (p == nullptr) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) run.output.append(buffer, n);
    const int status = ::pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  ScratchFolder scratch_;
};

constexpr const char* systemPath = "/usr/local/bin:/usr/bin:/bin";

TEST_F(SetupScript, EverythingThereMeansSilentSuccessForAnyUser) {
  // This machine has what the tests need (they are running).
  for (const char* purpose : {"game", "web", "test"}) {
    SCOPED_TRACE(purpose);
    const CheckRun run = missingCheck(purpose, systemPath);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
  }
}

TEST_F(SetupScript, AMissingPackageIsNamedInTheOneCommandToRun) {
  // The same machine without ninja: a PATH of links to every tool but it.
  const fs::path bin = scratch_.path() / "bin";
  fs::create_directories(bin);
  for (const char* folder : {"/usr/local/bin", "/usr/bin", "/bin"}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (name == "ninja" || fs::exists(bin / name)) continue;
      fs::create_symlink(entry.path(), bin / name, ec);
    }
  }
  for (const char* purpose : {"game", "web", "test"}) {
    SCOPED_TRACE(purpose);
    const CheckRun run = missingCheck(purpose, bin.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "Missing: ninja-build. Please run:\n"
              "  sudo apt-get update && sudo apt-get install -y ninja-build\n");
  }
}

}  // namespace
