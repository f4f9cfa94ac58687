// The Debian package as a player gets it: built from this source with
// cpack in a build of its own laid out as Debian lays out games, and looked
// at without ever installing it – its files, its dependencies, lintian's
// verdict, and the launcher unpacked into a scratch folder and started in a
// real terminal up to the title.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/shell.h"
#include "support/tmux_session.h"

namespace fs = std::filesystem;
using korven::testing::ScratchFolder;
using korven::testing::TmuxSession;

namespace {

using Outcome = korven::testing::ShellRun;

std::string quote(const std::string& s) { return korven::testing::shellQuote(s); }

Outcome run(const std::string& command) { return korven::testing::runShell(command); }

bool have(const char* tool) { return run(std::string("command -v ") + tool).status == 0; }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) out.push_back(line);
  return out;
}

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// The package, built once for all tests of a run. The build below the main
// one is kept, so later runs only build what changed; a lock keeps parallel
// test processes from building it at the same time.
class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"dpkg", "dpkg-deb", "dpkg-shlibdeps"})
      if (!have(tool)) {
        missing_ = std::string(tool) + " is missing (dpkg-dev)";
        return;
      }
    arch_ = trimmed(run("dpkg --print-architecture").output);
    const fs::path dir = fs::path(KORVEN_BUILD_DIR) / "package";
    fs::create_directories(dir);
    const int lock = ::open((dir / ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    ::flock(lock, LOCK_EX);
    deb_ = dir / ("korven_" + std::string(KORVEN_VERSION) + "_" + arch_ + ".deb");
    fs::remove(deb_);
    const std::string source = KORVEN_SOURCE_DIR;
    const Outcome built = run(quote(KORVEN_CMAKE_COMMAND) + " -S " + quote(source) + " -B " + quote(dir.string()) +
                          " -G " + quote(KORVEN_CMAKE_GENERATOR) + " -C " +
                          quote(source + "/packaging/debian.cmake") + " && " + quote(KORVEN_CMAKE_COMMAND) +
                          " --build " + quote(dir.string()) + " && cd " + quote(dir.string()) + " && " +
                          quote(KORVEN_CPACK_COMMAND) + " -G DEB");
    buildLog_ = built.output;
    ::flock(lock, LOCK_UN);
    ::close(lock);
  }

  void SetUp() override {
    if (!missing_.empty()) GTEST_SKIP() << missing_;
    ASSERT_TRUE(fs::is_regular_file(deb_)) << buildLog_;
  }

  static inline std::string missing_;
  static inline std::string arch_;
  static inline fs::path deb_;
  static inline std::string buildLog_;
};

TEST_F(DebianPackage, IsNamedByVersionAndArchitectureAndDescribesAGame) {
  const Outcome fields = run("dpkg-deb --field " + quote(deb_.string()) + " Package Version Architecture Section Priority");
  EXPECT_EQ(fields.output, std::string("Package: korven\nVersion: ") + KORVEN_VERSION + "\nArchitecture: " + arch_ +
                               "\nSection: games\nPriority: optional\n");
  // The description tells both languages, and the manual page names the
  // files where the package puts them.
  const Outcome description = run("dpkg-deb --field " + quote(deb_.string()) + " Description");
  EXPECT_NE(description.output.find("speaks English and German"), std::string::npos) << description.output;
  const Outcome page = run("dpkg-deb --fsys-tarfile " + quote(deb_.string()) +
                           " | tar -xOf - ./usr/share/man/man6/korven.6.gz | gzip -dc");
  EXPECT_NE(page.output.find("\n.I /usr/games/korven\n"), std::string::npos) << page.output;
  EXPECT_NE(page.output.find("\n.I /usr/lib/games/korven\n"), std::string::npos) << page.output;
}

// Everything where Debian puts a game's files, and nothing else; the
// programs and the launcher executable, all the rest plain files, all owned
// by root.
TEST_F(DebianPackage, HoldsTheFilesOfAGameWhereDebianPutsThem) {
  const std::set<std::string> executables = {
      "./usr/games/korven",
      "./usr/lib/games/korven/KORVEN1.EXE",
      "./usr/lib/games/korven/KORVEN2.QBC",
      "./usr/lib/games/korven/KORVEN3.QBC",
      "./usr/lib/games/korven/korven-fenster",
      "./usr/lib/games/korven/korven-server",
      "./usr/lib/games/korven/korven-mitspielen",
  };
  const std::set<std::string> files = {
      "./usr/share/applications/korven-fenster.desktop",
      "./usr/share/applications/korven.desktop",
      "./usr/share/doc/korven/ANLEITUNG.md",
      "./usr/share/doc/korven/MANUAL.md",
      "./usr/share/doc/korven/changelog.gz",
      "./usr/share/doc/korven/copyright",
      "./usr/share/icons/hicolor/scalable/apps/korven.svg",
      "./usr/share/man/de/man6/korven.6.gz",
      "./usr/share/man/man6/korven.6.gz",
      "./usr/lib/systemd/system/korven-server.service",
      "./usr/share/korven/server/font.psf",
      "./usr/share/korven/server/host.js",
      "./usr/share/korven/server/keys.js",
      "./usr/share/korven/server/lobby.html",
      "./usr/share/korven/server/lobby.js",
      "./usr/share/korven/server/seat.html",
      "./usr/share/korven/server/seat.js",
      "./usr/share/korven/server/words.js",
  };
  std::set<std::string> seenExecutables, seenFiles;
  const Outcome contents = run("dpkg-deb --contents " + quote(deb_.string()));
  ASSERT_EQ(contents.status, 0) << contents.output;
  for (const std::string& line : lines(contents.output)) {
    std::stringstream ss(line);
    std::string mode, owner, size, day, time, path;
    ss >> mode >> owner >> size >> day >> time >> path;
    SCOPED_TRACE(path);
    EXPECT_EQ(owner, "root/root");
    if (mode[0] == 'd') {
      EXPECT_EQ(mode, "drwxr-xr-x");
    } else if (mode == "-rwxr-xr-x") {
      seenExecutables.insert(path);
    } else {
      EXPECT_EQ(mode, "-rw-r--r--");
      seenFiles.insert(path);
    }
  }
  EXPECT_EQ(seenExecutables, executables);
  EXPECT_EQ(seenFiles, files);
}

// Depends names, each with the least version it needs, exactly the packages
// that hold the libraries the unpacked programs name themselves (not those
// that their libraries load in turn).
TEST_F(DebianPackage, DependsOnThePackagesOfTheProgramsLibraries) {
  ScratchFolder scratch;
  ASSERT_EQ(run("dpkg -x " + quote(deb_.string()) + " " + quote(scratch.path().string())).status, 0);
  std::set<std::string> libraries, needed;
  for (const char* program : {"KORVEN1.EXE", "KORVEN2.QBC", "KORVEN3.QBC", "korven-fenster", "korven-server", "korven-mitspielen"}) {
    const fs::path path = scratch.path() / "usr/lib/games/korven" / program;
    const Outcome ldd = run("ldd " + quote(path.string()));
    ASSERT_EQ(ldd.status, 0) << ldd.output;
    // " 0x0000000000000001 (NEEDED)  Shared library: [libSDL2-2.0.so.0]"
    std::set<std::string> named;
    for (const std::string& line : lines(run("readelf -d " + quote(path.string())).output))
      if (line.find("(NEEDED)") != std::string::npos && line.find('[') != std::string::npos)
        named.insert(line.substr(line.find('[') + 1, line.find(']') - line.find('[') - 1));
    ASSERT_FALSE(named.empty()) << program;
    for (const std::string& line : lines(ldd.output)) {
      // "	libncursesw.so.6 => /lib/x86_64-linux-gnu/libncursesw.so.6 (0x...)"
      std::stringstream ss(line);
      std::string name, arrow, file;
      ss >> name >> arrow >> file;
      if (arrow == "=>" && named.count(name) != 0 && !file.empty() && file[0] == '/') libraries.insert(file);
    }
  }
  for (const std::string& file : libraries) {
    // "libc6:amd64: /lib/x86_64-linux-gnu/libc.so.6": the owners of this very file.
    const Outcome owners = run("dpkg -S " + quote("*/" + fs::path(file).filename().string()));
    ASSERT_EQ(owners.status, 0) << owners.output;
    bool found = false;
    for (const std::string& owner : lines(owners.output)) {
      const size_t colon = owner.find(": /");
      std::error_code ec;
      if (colon == std::string::npos || !fs::equivalent(owner.substr(colon + 2), file, ec)) continue;
      std::stringstream packages(owner.substr(0, colon));
      for (std::string package; std::getline(packages, package, ',');) {
        package.erase(0, package.find_first_not_of(' '));
        needed.insert(package.substr(0, package.find(':')));
      }
      found = true;
    }
    EXPECT_TRUE(found) << file << " belongs to no package:\n" << owners.output;
  }
  const std::string depends = trimmed(run("dpkg-deb --field " + quote(deb_.string()) + " Depends").output);
  std::set<std::string> named;
  std::stringstream ss(depends);
  for (std::string entry; std::getline(ss, entry, ',');) {
    entry.erase(0, entry.find_first_not_of(' '));
    const size_t blank = entry.find(' ');
    named.insert(entry.substr(0, blank));
    EXPECT_NE(entry.find(" (>= "), std::string::npos) << "no least version: " << entry;
  }
  EXPECT_EQ(named, needed) << depends;
  EXPECT_TRUE(named.count("libncursesw6")) << depends;
  EXPECT_TRUE(named.count("libsdl2-2.0-0")) << depends;
}

// The terminal game's entry starts the launcher in a terminal, the
// window's without one, so that a desktop menu starts the game either way.
TEST_F(DebianPackage, DesktopEntriesStartTheGameInATerminalAndInAWindow) {
  ScratchFolder scratch;
  ASSERT_EQ(run("dpkg -x " + quote(deb_.string()) + " " + quote(scratch.path().string())).status, 0);
  const struct {
    const char* file;
    const char* exec;
    const char* terminal;
  } cases[] = {{"korven.desktop", "Exec=korven", "Terminal=true"},
               {"korven-fenster.desktop", "Exec=korven --fenster", "Terminal=false"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(scratch.path() / "usr/share/applications" / c.file);
    std::set<std::string> entry;
    for (std::string line; std::getline(in, line);) entry.insert(line);
    EXPECT_TRUE(entry.count(c.exec));
    EXPECT_TRUE(entry.count(c.terminal));
    EXPECT_TRUE(entry.count("Icon=korven"));
  }
}

// The package's release build says nothing but its progress: what it
// compiles (all of it in a fresh build) draws no warning.
TEST_F(DebianPackage, ItsReleaseBuildDrawsNoWarning) {
  for (const std::string& line : lines(buildLog_)) EXPECT_EQ(line.find("warning:"), std::string::npos) << line;
}

TEST_F(DebianPackage, LintianFindsNoErrorsAndNoWarnings) {
  if (!have("lintian")) GTEST_SKIP() << "lintian is missing";
  const Outcome lintian = run("lintian --fail-on error,warning " + quote(deb_.string()));
  EXPECT_EQ(lintian.status, 0) << lintian.output;
}

// What lintian still says at its most pedantic is what the README names,
// with the reason it stays: nothing new comes in unexplained.
TEST_F(DebianPackage, LintianSaysNothingMoreThanTheReadmeExplains) {
  if (!have("lintian")) GTEST_SKIP() << "lintian is missing";
  std::ifstream in(fs::path(KORVEN_SOURCE_DIR) / "README.md");
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t from = readme.find("What it still\nsays at `--pedantic -I -E`");
  ASSERT_NE(from, std::string::npos) << "the README's list of what lintian still says";
  const std::string list = readme.substr(from, readme.find("\n## ", from) - from);
  const Outcome lintian = run("lintian --pedantic -I -E " + quote(deb_.string()) + " 2>/dev/null");
  std::set<std::string> tags;
  for (const std::string& line : lines(lintian.output)) {
    // "I: korven: TAG [FILE]" or "X: korven: TAG words..."
    const size_t name = line.find(": korven: ");
    if (name == std::string::npos) continue;
    const std::string rest = line.substr(name + 10);
    tags.insert(rest.substr(0, rest.find(' ')));
  }
  EXPECT_FALSE(tags.empty()) << lintian.output;
  for (const std::string& tag : tags) EXPECT_NE(list.find("`" + tag), std::string::npos) << tag << " is not named";
}

// The launcher found where dpkg -x put it starts the game from there, with
// the programs beside it, and makes the save folder in the player's data
// folder; the title with its five frames comes up.
TEST_F(DebianPackage, UnpackedLauncherStartsTheGameUpToTheTitle) {
  if (!korven::testing::tmuxAvailable()) GTEST_SKIP() << "tmux is missing";
  ScratchFolder scratch;
  const fs::path unpacked = scratch.path() / "unpacked";
  ASSERT_EQ(run("dpkg -x " + quote(deb_.string()) + " " + quote(unpacked.string())).status, 0);
  const fs::path launcher = unpacked / "usr/games/korven";
  EXPECT_EQ(run(quote(launcher.string()) + " --version").output, std::string("korven ") + KORVEN_VERSION + "\n");

  const fs::path home = scratch.path() / "home";
  fs::create_directories(home);
  const fs::path start = scratch.path() / "start";
  std::ofstream(start) << "#!/bin/sh\nexec env -u XDG_DATA_HOME HOME=" << quote(home.string()) << " "
                       << quote(launcher.string()) << "\n";
  fs::permissions(start, fs::perms::owner_all);

  TmuxSession::Options options;
  options.program = start.string();
  options.folder = scratch.path();
  TmuxSession session(options);
  ASSERT_TRUE(session.waitFor("Version 1.2")) << session.screenText();
  // The corners of the outermost and the innermost frame.
  EXPECT_EQ(session.text(5, 20, 1), "┌");
  EXPECT_EQ(session.text(9, 24, 1), "┌");
  EXPECT_EQ(session.text(16, 57, 1), "┘");
  EXPECT_TRUE(fs::is_directory(home / ".local/share/korven"));
  session.sendKey("C-c");
  EXPECT_EQ(session.waitForExit(), 130);
}

// The window carries its font (it names no console font to read) and,
// started by the unpacked launcher without a display, says so.
TEST_F(DebianPackage, UnpackedWindowCarriesItsFontAndNeedsADisplay) {
  ScratchFolder scratch;
  const fs::path unpacked = scratch.path() / "unpacked";
  ASSERT_EQ(run("dpkg -x " + quote(deb_.string()) + " " + quote(unpacked.string())).status, 0);
  const fs::path launcher = unpacked / "usr/games/korven";
  const fs::path home = scratch.path() / "home";
  const fs::path window = unpacked / "usr/lib/games/korven/korven-fenster";
  std::ifstream program(window, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(program)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find("consolefonts"), std::string::npos);
  const Outcome windowRun = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME XDG_RUNTIME_DIR=" +
                                quote(scratch.path().string()) + " HOME=" + quote(home.string()) + " " +
                                quote(launcher.string()) + " --fenster");
  EXPECT_EQ(windowRun.status, 1) << windowRun.output;
  EXPECT_NE(windowRun.output.find("Das Spiel kann kein Fenster öffnen"), std::string::npos) << windowRun.output;
  EXPECT_TRUE(fs::is_directory(home / ".local/share/korven")) << "started in the save folder";
}

}  // namespace
