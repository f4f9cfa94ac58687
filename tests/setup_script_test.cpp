// The set-up behind ./play and ./test as a user who is not root meets it:
// silent when everything is there, and the one command to run, naming
// exactly what is missing, when something is not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/shell.h"

namespace fs = std::filesystem;
using korven::testing::ScratchFolder;

namespace {

using korven::testing::runShell;
using korven::testing::shellQuote;
using korven::testing::ShellRun;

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
  ShellRun missingCheck(const std::string& purpose, const std::string& path) {
    const std::string script = "source " + shellQuote((scratch_.path() / "scripts" / "setup.sh").string()) +
                               " && korven_install_missing " + purpose;
    std::string command = "env -i PATH=" + shellQuote(path) + " bash -c " + shellQuote(script);
    if (::geteuid() == 0) command = "setpriv --reuid=nobody --regid=nogroup --clear-groups " + command;
    return runShell(command);
  }

  ScratchFolder scratch_;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

constexpr const char* systemPath = "/usr/local/bin:/usr/bin:/bin";

TEST_F(SetupScript, EverythingThereMeansSilentSuccessForAnyUser) {
  // This machine has what the tests need (they are running).
  for (const char* purpose : {"game", "web", "window", "test", "fuzz"}) {
    SCOPED_TRACE(purpose);
    const ShellRun run = missingCheck(purpose, systemPath);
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
  for (const char* purpose : {"game", "web", "window", "test", "fuzz"}) {
    SCOPED_TRACE(purpose);
    const ShellRun run = missingCheck(purpose, bin.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "Missing: ninja-build. Please run:\n"
              "  sudo apt-get update && sudo apt-get install -y ninja-build\n");
  }
}

// The page's npm packages, missing on a first start: ./play --web installs
// them without a word (it prints only the address it serves on), ./test
// names the step. npm here is a stand-in that makes the installed tree.
TEST_F(SetupScript, ThePagesPackagesInstallSilentlyForPlaying) {
  const fs::path web = scratch_.path() / "hosts" / "web";
  fs::create_directories(web);
  korven::testing::writeFile(web / "package-lock.json", "{}\n");
  const fs::path bin = scratch_.path() / "bin";
  fs::create_directories(bin);
  korven::testing::writeFile(bin / "npm", "#!/bin/sh\nmkdir -p node_modules && echo '{}' > node_modules/.package-lock.json\n");
  fs::permissions(bin / "npm", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  for (const char* purpose : {"web", "test"}) {
    SCOPED_TRACE(purpose);
    fs::remove_all(web / "node_modules");
    const std::string script = "source " + shellQuote((scratch_.path() / "scripts" / "setup.sh").string()) +
                               " && korven_web_packages " + purpose;
    const ShellRun run = runShell("env -i PATH=" + shellQuote(bin.string() + ":" + systemPath) + " bash -c " + shellQuote(script));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, std::string(purpose) == "web" ? "" : "Installing the page's npm packages\n");
    EXPECT_TRUE(fs::exists(web / "node_modules" / ".package-lock.json"));
  }
}

// A start of ./play that builds prints nothing but what the player needs:
// not the configure step's warnings, not the build's lines, not "no work to
// do" on the next start; a build that fails shows its whole log. Played on
// a small project of three programs and the window in a scratch folder, in
// the terminal and in the window.
TEST_F(SetupScript, ABuildForPlayingIsSilentUnlessItFails) {
  const fs::path project = scratch_.path();
  const auto write = [&](const std::string& name, const std::string& text) {
    korven::testing::writeFile(project / name, text);
  };
  const auto projectWith = [&](const std::string& third) {
    write("CMakeLists.txt",
          "cmake_minimum_required(VERSION 3.20)\n"
          "project(spiel NONE)\n"
          "message(WARNING \"Die Browsertests fehlen\")\n"
          "add_custom_target(korven1 COMMAND ${CMAKE_COMMAND} -E echo eins)\n"
          "add_custom_target(korven2 COMMAND ${CMAKE_COMMAND} -E echo zwei)\n"
          "add_custom_target(korven3 COMMAND " + third + ")\n"
          "add_custom_target(korven_fenster COMMAND " + third + ")\n");
  };
  for (const char* purpose : {"game", "window"}) {
    SCOPED_TRACE(purpose);
    fs::remove_all(project / "build");
    const std::string play =
        "source " + shellQuote((project / "scripts" / "setup.sh").string()) + " && korven_setup " + purpose;
    const std::string command = "bash -c " + shellQuote(play);

    projectWith("${CMAKE_COMMAND} -E echo drei");
    for (const char* start : {"first", "again"}) {
      SCOPED_TRACE(start);
      const ShellRun run = runShell(command);
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(run.output, "");
    }

    projectWith("sh -c \"echo 'kaputt beim Bauen' && exit 3\"");
    const ShellRun broken = runShell(command);
    EXPECT_NE(broken.status, 0);
    EXPECT_NE(broken.output.find("kaputt beim Bauen"), std::string::npos) << broken.output;
  }
}

}  // namespace

// ./play hands every option of the installed korven to the launcher built
// beside the programs, with save/ of the project as the folder unless one
// is given, and builds what the options need: the window for --fenster,
// nothing for --help and --version. Played on a small project whose
// launcher notes what it was given.
TEST_F(SetupScript, PlayTakesTheLaunchersOptionsAndAFolder) {
  const fs::path project = scratch_.path();
  fs::copy_file(fs::path(KORVEN_SOURCE_DIR) / "play", project / "play");
  const std::string log = (project / "log").string();
  korven::testing::writeFile(
      project / "CMakeLists.txt",
      "cmake_minimum_required(VERSION 3.20)\n"
      "project(spiel NONE)\n"
      "foreach(t korven1 korven2 korven3 korven_fenster)\n"
      "  add_custom_target(${t} COMMAND sh ${CMAKE_SOURCE_DIR}/note.sh ${t})\n"
      "endforeach()\n"
      "file(WRITE ${CMAKE_BINARY_DIR}/bin/korven \"#!/bin/sh\\nfor a do echo \\\"[$a]\\\"; done >> " + log + "\\n\")\n"
      "file(CHMOD ${CMAKE_BINARY_DIR}/bin/korven PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)\n");
  korven::testing::writeFile(project / "note.sh", "echo built \"$1\" >> " + shellQuote(log) + "\n");
  const std::string game = "built korven1\nbuilt korven2\nbuilt korven3\n";
  const std::string save = "[" + (project / "save").string() + "]\n";
  const struct {
    std::vector<std::string> args;
    std::string built;
    std::string handedOn;
  } cases[] = {
      {{}, game, "[--]\n" + save},
      {{"--sprache", "en"}, game, "[--sprache]\n[en]\n[--]\n" + save},
      {{"--language", "de", "Spiele/zwei"}, game, "[--language]\n[de]\n[Spiele/zwei]\n"},
      {{"--fenster"}, "built korven_fenster\n", "[--fenster]\n[--]\n" + save},
      {{"--window", "--sprache", "en", "eins"}, "built korven_fenster\n", "[--window]\n[--sprache]\n[en]\n[eins]\n"},
      {{"--help"}, "", "[--help]\n"},
      {{"--sprache", "en", "--version"}, "", "[--sprache]\n[en]\n[--version]\n"},
      {{"--", "--seltsam"}, game, "[--]\n[--seltsam]\n"},
      {{"--nope"}, game, "[--nope]\n[--]\n" + save},  // the launcher refuses it
  };
  for (const auto& c : cases) {
    std::string command = "bash " + shellQuote((project / "play").string());
    std::string trace;
    for (const auto& a : c.args) {
      command += " " + shellQuote(a);
      trace += " " + a;
    }
    SCOPED_TRACE("./play" + trace);
    fs::remove(log);
    const ShellRun run = runShell(command);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    std::string got = readFile(log);
    const std::string built = got.substr(0, got.find('['));
    // ninja may build the three programs in any order
    std::string sortedBuilt;
    {
      std::vector<std::string> lines;
      std::stringstream in(built);
      for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
      std::sort(lines.begin(), lines.end());
      for (const auto& line : lines) sortedBuilt += line;
    }
    EXPECT_EQ(sortedBuilt, c.built);
    EXPECT_EQ(got.substr(built.size()), c.handedOn);
  }
}
