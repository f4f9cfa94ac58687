// The installed game: the three programs side by side in their own folder,
// and the launcher that starts the ring in the player's save folder from
// anywhere and gives the terminal back when the ring ends badly.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/locale_cases.h"
#include "support/shell.h"
#include "support/tmux_session.h"

namespace fs = std::filesystem;
using korven::testing::ScratchFolder;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeScript(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  korven::testing::writeFile(path, text);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

bool isExecutable(const fs::path& path) { return ::access(path.c_str(), X_OK) == 0; }

struct LauncherRun {
  int status = -1;  // exit code, or 128 + signal as a shell reports it
  std::string output;
};

// Starts a program on a pseudo terminal of its own, so the launcher sees a
// terminal as a player's would. `whenStarted` may send bytes (keys) once
// the program has written its first output.
LauncherRun runOnTerminal(const fs::path& program, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& environment, const fs::path& cwd,
                  const std::string& keysAfterFirstOutput = "") {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return {};
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(120);
    ::clearenv();
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    std::string path = program.string();
    argv.push_back(path.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  LauncherRun run;
  bool keysSent = keysAfterFirstOutput.empty();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      break;
    }
    if (::poll(&p, 1, 200) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // the terminal's last process has gone
    run.output.append(buffer, static_cast<size_t>(n));
    if (!keysSent) {
      keysSent = true;
      ::usleep(100 * 1000);  // let the program settle into its key wait
      if (::write(master, keysAfterFirstOutput.data(), keysAfterFirstOutput.size()) < 0) break;
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) run.status = 128 + WTERMSIG(status);
  return run;
}

// One scratch install of the real build for the whole suite.
class Install : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new ScratchFolder();
    const fs::path prefix = root_->path() / "prefix";
    const std::string command = std::string("\"") + KORVEN_CMAKE_COMMAND + "\" --install \"" + KORVEN_BUILD_DIR +
                                "\" --prefix \"" + prefix.string() + "\" >\"" +
                                (root_->path() / "install.log").string() + "\" 2>&1";
    installStatus_ = std::system(command.c_str());
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }

  static fs::path root() { return root_->path(); }
  static fs::path prefix() { return root() / "prefix"; }
  static fs::path programs() { return prefix() / KORVEN_PROGRAM_DIR; }
  static fs::path launcher() { return prefix() / KORVEN_BIN_INSTALL_DIR / "korven"; }

  void SetUp() override {
    ASSERT_EQ(installStatus_, 0) << readFile(root() / "install.log");
    // stty and tput stand-ins record how the launcher restores the terminal;
    // stty -g hands out the settings KORVEN_TEST_MODES names (none: it fails).
    shims_ = scratch_.path() / "shims";
    for (const char* tool : {"stty", "tput"})
      writeScript(shims_ / tool, std::string("#!/bin/sh\necho \"") + tool + " $*\" >> \"$KORVEN_TEST_LOG/restore\"\n" +
                                     "if [ \"$1\" = -g ]; then [ -n \"$KORVEN_TEST_MODES\" ] || exit 1; "
                                     "echo \"$KORVEN_TEST_MODES\"; fi\n");
    home_ = scratch_.path() / "home";
    fs::create_directories(home_);
  }

  // A copy of the installed launcher whose KORVEN1.EXE is a stand-in that
  // notes its folder and ends as told by KORVEN_TEST_END, and whose window
  // notes its folder and that it was started.
  fs::path stubbedLauncher() {
    const fs::path stubPrefix = scratch_.path() / "stubprefix";
    const fs::path bin = stubPrefix / KORVEN_BIN_INSTALL_DIR / "korven";
    fs::create_directories(bin.parent_path());
    fs::copy_file(launcher(), bin);
    writeScript(stubPrefix / KORVEN_PROGRAM_DIR / "KORVEN1.EXE",
                "#!/bin/sh\n"
                "pwd -P > \"$KORVEN_TEST_LOG/folder\"\n"
                "printf '%s' \"${LANGUAGE-unset}\" > \"$KORVEN_TEST_LOG/language\"\n"
                "case $KORVEN_TEST_END in\n"
                "  fail) exit 3 ;;\n"
                "  killed) kill -TERM $$ ;;\n"
                "  interrupted) kill -INT 0 ;;\n"
                "esac\n"
                "exit 0\n");
    writeScript(stubPrefix / KORVEN_PROGRAM_DIR / "korven-fenster",
                "#!/bin/sh\npwd -P > \"$KORVEN_TEST_LOG/folder\"\necho window > \"$KORVEN_TEST_LOG/window\"\nexit 0\n");
    writeScript(stubPrefix / KORVEN_PROGRAM_DIR / "korven-server", "#!/bin/sh\necho \"$@\" > \"$KORVEN_TEST_LOG/server\"\nexit 0\n");
    writeScript(stubPrefix / KORVEN_PROGRAM_DIR / "korven-mitspielen", "#!/bin/sh\necho \"$@\" > \"$KORVEN_TEST_LOG/seat\"\nexit 0\n");
    return bin;
  }

  std::map<std::string, std::string> environment(const std::string& end = "", const std::string& modes = playersModes) const {
    return {{"PATH", shims_.string() + ":/usr/bin:/bin"},
            {"HOME", home_.string()},
            {"TERM", "xterm"},
            {"KORVEN_TEST_LOG", scratch_.path().string()},
            {"KORVEN_TEST_END", end},
            {"KORVEN_TEST_MODES", modes}};
  }

  // What stty -g gives in the stand-in: the player's own settings.
  static constexpr const char* playersModes = "4500:5:bf:8a3b:3:1c:7f:15:4:0:1:0:11:13:1a:0:12:f:17:16:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0";

  std::string restoreLog() const { return readFile(scratch_.path() / "restore"); }
  std::string startedIn() const {
    std::string s = readFile(scratch_.path() / "folder");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }

  ScratchFolder scratch_;
  fs::path shims_;
  fs::path home_;

 private:
  static inline ScratchFolder* root_ = nullptr;
  static inline int installStatus_ = -1;
};

TEST_F(Install, PutsTheProgramsTogetherAndTheLauncherOnThePath) {
  std::vector<std::string> names = {"KORVEN1.EXE", "KORVEN2.QBC", "KORVEN3.QBC"};
#ifdef KORVEN_WINDOW_BUILT
  names.push_back("korven-fenster");
#endif
#ifdef KORVEN_SERVER_BUILT
  names.push_back("korven-server");
  names.push_back("korven-mitspielen");
#endif
  for (const std::string& name : names) {
    const fs::path installed = programs() / name;
    ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
    EXPECT_TRUE(isExecutable(installed)) << installed;
    EXPECT_EQ(fs::file_size(installed), fs::file_size(fs::path(KORVEN_BIN_DIR) / name)) << name;
  }
  ASSERT_TRUE(fs::is_regular_file(launcher()));
  EXPECT_TRUE(isExecutable(launcher()));
  EXPECT_EQ(readFile(launcher()).rfind("#!/bin/sh\n", 0), 0u);
  // No @NAME@ left unconfigured ("$@" is the shell's own).
  EXPECT_FALSE(std::regex_search(readFile(launcher()), std::regex("@[A-Za-z_]+@"))) << "unconfigured placeholder left";
  // Nothing else lands in the programs' folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(programs()), fs::directory_iterator()),
            static_cast<std::ptrdiff_t>(names.size()));
}

// The manual pages name the files where this install put them, under its
// own prefix, not the one the build was configured with.
TEST_F(Install, TheManualPagesNameTheInstalledFiles) {
  for (const char* page : {"share/man/man6/korven.6.gz", "share/man/de/man6/korven.6.gz"}) {
    SCOPED_TRACE(page);
    const korven::testing::ShellRun text = korven::testing::runShell("gzip -dc " + korven::testing::shellQuote((prefix() / page).string()));
    ASSERT_EQ(text.status, 0) << text.output;
    EXPECT_NE(text.output.find("\n.I " + launcher().string() + "\n"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("\n.I " + programs().string() + "\n"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find((prefix() / "share/doc/korven/ANLEITUNG.md").string()), std::string::npos);
    EXPECT_FALSE(std::regex_search(text.output, std::regex("@[A-Za-z_]+@"))) << "unconfigured placeholder left";
  }
}

struct FolderCase {
  const char* name;
  std::vector<std::string> args;
  const char* dataHome;  // below the scratch folder; nullptr: not set; "./..." as written
  const char* expected;  // below the scratch folder
};

TEST_F(Install, StartsTheGameInItsSaveFolderAndCreatesIt) {
  const FolderCase cases[] = {
      {"default", {}, nullptr, "home/.local/share/korven"},
      {"data home", {}, "DATA", "DATA/korven"},
      {"relative data home is not a data home", {}, "./relative", "home/.local/share/korven"},
      {"folder given", {"Spiele/zweites Spiel"}, nullptr, "work/Spiele/zweites Spiel"},
      {"absolute folder given", {"ABS/drittes"}, "DATA", "ABS/drittes"},
  };
  const fs::path bin = stubbedLauncher();
  const fs::path work = scratch_.path() / "work";
  fs::create_directories(work);
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto env = environment();
    if (c.dataHome != nullptr)
      env["XDG_DATA_HOME"] = c.dataHome[0] == '.' ? std::string(c.dataHome) : (scratch_.path() / c.dataHome).string();
    std::vector<std::string> args = c.args;
    if (!args.empty() && args[0].rfind("ABS/", 0) == 0) args[0] = (scratch_.path() / args[0]).string();
    fs::remove(scratch_.path() / "folder");
    fs::remove(scratch_.path() / "restore");
    const LauncherRun run = runOnTerminal(bin, args, env, work);
    EXPECT_EQ(run.status, 0) << run.output;
    const fs::path expected = scratch_.path() / c.expected;
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(startedIn(), fs::canonical(expected).string());
    EXPECT_EQ(restoreLog(), "stty -g\n") << "a normal end leaves the terminal alone";
  }
}

TEST_F(Install, GivesTheTerminalBackWhenTheRingEndsBadly) {
  const std::string own = std::string("stty -g\nstty ") + playersModes + "\ntput sgr0\ntput cnorm\ntput rmcup\n";
  const std::string sane = "stty -g\nstty sane\ntput sgr0\ntput cnorm\ntput rmcup\n";
  const struct {
    const char* end;
    const char* modes;  // what stty -g gives; "" = it fails
    int status;
    const std::string& restored;
  } cases[] = {{"fail", playersModes, 3, own},
               {"killed", playersModes, 128 + SIGTERM, own},
               {"interrupted", playersModes, 128 + SIGINT, own},
               {"interrupted", "", 128 + SIGINT, sane}};  // nothing saved: the fallback
  const fs::path bin = stubbedLauncher();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.end) + " with modes '" + c.modes + "'");
    fs::remove(scratch_.path() / "restore");
    const LauncherRun run = runOnTerminal(bin, {}, environment(c.end, c.modes), scratch_.path());
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_EQ(restoreLog(), c.restored);
  }
}

// --server hands its options and FOLDER to the game server; without a
// FOLDER its games live in the user's data folder.
TEST_F(Install, StartsTheGameServerWithItsOptionsAndFolder) {
  const fs::path bin = stubbedLauncher();
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"--server", "--port", "9000", "spiele"}, "--port 9000 spiele"},
      {{"--server", "--offen"}, "--offen " + (home_ / ".local/share/korven-server").string()},
      {{"--server", "--port", "9000"}, "--port 9000 " + (home_ / ".local/share/korven-server").string()},
      {{"--sprache", "en", "--server", "x"}, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const LauncherRun run = runOnTerminal(bin, c.args, environment(), scratch_.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(scratch_.path() / "server"), c.expected + "\n");
  }
  // --mitspielen (--join) hands its one link to the terminal's seat.
  for (const char* option : {"--mitspielen", "--join"}) {
    const LauncherRun run = runOnTerminal(bin, {option, "http://h:1/spiel/x/y"}, environment(), scratch_.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(scratch_.path() / "seat"), "http://h:1/spiel/x/y\n");
  }
  EXPECT_EQ(runOnTerminal(bin, {"--join"}, environment(), scratch_.path()).status, 2);
}

TEST_F(Install, WorksThroughALinkFromAnotherFolder) {
  const fs::path bin = stubbedLauncher();
  const fs::path link = scratch_.path() / "elsewhere" / "bin" / "korven";
  fs::create_directories(link.parent_path());
  fs::create_symlink(bin, link);
  const LauncherRun run = runOnTerminal(link, {}, environment(), scratch_.path());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(startedIn(), fs::canonical(home_ / ".local/share/korven").string());
}

// --help and --version answer without starting the game; anything else that
// looks like an option is a mistake, named before the synopsis.
TEST_F(Install, TellsItsSynopsisAndVersionAndRefusesWrongArguments) {
  const std::string synopsis =
      "Aufruf: korven [--sprache en|de] [--fenster] [ORDNER]\n"
      "       korven --server [--port N] [--offen] [ORDNER]\n"
      "       korven --mitspielen URL [--fenster]\n"
      "       korven --help | --version\n"
      "Startet das Spiel mit dem gespeicherten Spiel in ORDNER\n"
      "(ohne Angabe: ${XDG_DATA_HOME:-$HOME/.local/share}/korven).\n"
      "--sprache en|de (auch --language): Englisch oder Deutsch; ohne sie\n"
      "entscheiden LANGUAGE, LC_ALL, LC_MESSAGES und LANG wie bei gettext.\n"
      "--fenster (auch --window): in einem eigenen Fenster statt im Terminal.\n"
      "--server: der Spielserver, an dem Freunde von ihren Geräten aus zusammen spielen.\n"
      "--mitspielen URL (auch --join): den Platz dieses Links im Terminal spielen, mit --fenster im Fenster.\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string output;
  } cases[] = {
      {{"--help"}, 0, synopsis},
      {{"-h"}, 0, synopsis},
      {{"--version"}, 0, std::string("korven ") + KORVEN_VERSION + "\n"},
      {{"-x"}, 2, "korven: Unbekannte Option \"-x\".\n" + synopsis},
      {{"--nope"}, 2, "korven: Unbekannte Option \"--nope\".\n" + synopsis},
      {{"--%s\\n"}, 2, "korven: Unbekannte Option \"--%s\\n\".\n" + synopsis},
      {{"eins", "zwei"}, 2, synopsis},
  };
  const fs::path bin = stubbedLauncher();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    fs::remove(scratch_.path() / "folder");
    const LauncherRun run = runOnTerminal(bin, c.args, environment(), scratch_.path());
    std::string output = run.output;
    output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(output, c.output);
    EXPECT_FALSE(fs::exists(scratch_.path() / "folder")) << "the game must not start";
  }
}

// The language: --sprache (or --language) wins and reaches the programs as
// LANGUAGE; without it the launcher reads the environment as they do.
TEST_F(Install, SpeaksTheChosenLanguageAndHandsItToTheGame) {
  const std::string english =
      "Usage: korven [--sprache en|de] [--fenster] [FOLDER]\n"
      "       korven --server [--port N] [--offen] [FOLDER]\n"
      "       korven --join URL [--window]\n"
      "       korven --help | --version\n"
      "Starts the game saved in FOLDER\n"
      "(default: ${XDG_DATA_HOME:-$HOME/.local/share}/korven).\n"
      "--sprache en|de (or --language): English or German; without it\n"
      "LANGUAGE, LC_ALL, LC_MESSAGES and LANG decide, as gettext reads them.\n"
      "--fenster (or --window): plays in a window of its own, not in the terminal.\n"
      "--server: the game server, where friends play together from their own devices.\n"
      "--join URL (or --mitspielen): play the seat of this link in the terminal, with --window in the window.\n";
  const fs::path bin = stubbedLauncher();
  auto output = [](const LauncherRun& run) {
    std::string o = run.output;
    o.erase(std::remove(o.begin(), o.end(), '\r'), o.end());
    return o;
  };
  const LauncherRun help = runOnTerminal(bin, {"--sprache", "en", "--help"}, environment(), scratch_.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(output(help), english);
  const LauncherRun unknown = runOnTerminal(bin, {"--sprache", "en", "--nope"}, environment(), scratch_.path());
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(output(unknown), "korven: Unknown option \"--nope\".\n" + english);

  // The environment, read as the programs read it.
  for (const korven::testing::LocaleCase& c : korven::testing::localeCases) {
    const korven::LocaleVariables& v = c.variables;
    SCOPED_TRACE(std::string(v.language) + " | " + std::string(v.lcAll) + " | " + std::string(v.lcMessages) + " | " +
                 std::string(v.lang));
    auto env = environment();
    const std::pair<const char*, std::string_view> variables[] = {
        {"LANGUAGE", v.language}, {"LC_ALL", v.lcAll}, {"LC_MESSAGES", v.lcMessages}, {"LANG", v.lang}};
    for (const auto& [name, value] : variables)
      if (!value.empty()) env[name] = std::string(value);
    const LauncherRun run = runOnTerminal(bin, {"--help"}, env, scratch_.path());
    EXPECT_EQ(output(run).substr(0, 6), c.expected == korven::Language::English ? "Usage:" : "Aufruf");
  }

  const struct {
    std::vector<std::string> args;
    const char* lang;
    const char* handedOn;  // LANGUAGE as the game sees it
    const char* folder;    // below the scratch folder
  } starts[] = {
      {{"--sprache", "en"}, "de_DE.UTF-8", "en", "home/.local/share/korven"},
      {{"--language=de", "Spiel"}, "en_US.UTF-8", "de", "Spiel"},
      {{"Spiel", "--sprache", "en_GB.UTF-8"}, "", "en", "Spiel"},
      {{}, "en_US.UTF-8", "unset", "home/.local/share/korven"},  // the programs read it themselves
      {{"--", "--sprache"}, "", "unset", "--sprache"},           // a folder of that name
  };
  for (const auto& c : starts) {
    SCOPED_TRACE(c.args.empty() ? std::string("no option") : c.args.front() + " " + c.args.back());
    auto env = environment();
    if (*c.lang != '\0') env["LANG"] = c.lang;
    fs::remove(scratch_.path() / "language");
    const LauncherRun run = runOnTerminal(bin, c.args, env, scratch_.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(scratch_.path() / "language"), c.handedOn);
    EXPECT_EQ(startedIn(), fs::weakly_canonical(scratch_.path() / c.folder).string());
  }

  // A language it does not have: refused with the option as it was typed,
  // in the language chosen beside it or else of the environment, and the
  // game does not start.
  const struct {
    std::vector<std::string> args;
    const char* lang;
    const char* answer;
  } wrong[] = {
      {{"--sprache", "fr"}, "en_US.UTF-8", "korven: --sprache needs en or de.\n"},
      {{"--sprache"}, "en_US.UTF-8", "korven: --sprache needs en or de.\n"},
      {{"--language", "fr"}, "en_US.UTF-8", "korven: --language needs en or de.\n"},
      {{"--language=fr"}, "de_DE.UTF-8", "korven: --language braucht en oder de.\n"},
      {{"Spiel", "--language"}, "de_DE.UTF-8", "korven: --language braucht en oder de.\n"},
      {{"--language", "en", "--language", "fr"}, "de_DE.UTF-8", "korven: --language needs en or de.\n"},
      {{"--sprache", "xx", "--language", "en"}, "de_DE.UTF-8", "korven: --sprache needs en or de.\n"},
      {{"--sprache=de", "--language", "fr"}, "en_US.UTF-8", "korven: --language braucht en oder de.\n"},
  };
  for (const auto& c : wrong) {
    std::string trace;
    for (const auto& a : c.args) trace += " " + a;
    SCOPED_TRACE("korven" + trace);
    fs::remove(scratch_.path() / "folder");
    auto env = environment();
    env["LANG"] = c.lang;
    const LauncherRun run = runOnTerminal(bin, c.args, env, scratch_.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(output(run), c.answer);
    EXPECT_FALSE(fs::exists(scratch_.path() / "folder")) << "the game must not start";
  }
}

// --fenster and --window start the window instead of KORVEN1.EXE, in the
// same save folder, with the launcher leaving the terminal alone; without
// the window beside the programs the launcher says so.
TEST_F(Install, StartsTheWindowInTheSaveFolder) {
  const struct {
    std::vector<std::string> args;
    const char* expected;  // below the scratch folder
  } cases[] = {{{"--fenster"}, "home/.local/share/korven"}, {{"--window", "Spiele/eins"}, "Spiele/eins"}};
  const fs::path bin = stubbedLauncher();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    fs::remove(scratch_.path() / "window");
    const LauncherRun run = runOnTerminal(bin, c.args, environment(), scratch_.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(scratch_.path() / "window")) << "the window was not started";
    EXPECT_EQ(startedIn(), fs::canonical(scratch_.path() / c.expected).string());
    EXPECT_EQ(restoreLog(), "") << "the window has no terminal to set right";
  }
  fs::remove(scratch_.path() / "stubprefix" / KORVEN_PROGRAM_DIR / "korven-fenster");
  const LauncherRun missing = runOnTerminal(bin, {"--fenster"}, environment(), scratch_.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("korven-fenster fehlt im Programmordner"), std::string::npos) << missing.output;
}

TEST_F(Install, RefusesAFolderThatCannotBeMade) {
  const fs::path bin = stubbedLauncher();
  korven::testing::writeFile(scratch_.path() / "datei", "x");
  const LauncherRun run = runOnTerminal(bin, {(scratch_.path() / "datei" / "spiel").string()}, environment(), scratch_.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("kann nicht angelegt"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(scratch_.path() / "folder")) << "the game must not start elsewhere";
}

// The real installed program under the launcher: it starts in the save
// folder, Ctrl+C stops it, and the launcher sets the terminal right.
TEST_F(Install, RealRingStopsOnCtrlCAndTheTerminalIsRestored) {
  const LauncherRun run = runOnTerminal(launcher(), {}, environment(), scratch_.path(), "\x03");
  EXPECT_EQ(run.status, 128 + SIGINT) << run.output;
  EXPECT_TRUE(fs::is_directory(home_ / ".local/share/korven"));
  EXPECT_EQ(restoreLog(), std::string("stty -g\nstty ") + playersModes + "\ntput sgr0\ntput cnorm\ntput rmcup\n");
}

// In a real terminal with the real stty: after Ctrl+C in the game the
// player's settings are exactly as before, UTF-8 line editing included.
TEST_F(Install, CtrlCInTheGameLeavesThePlayersTerminalSettingsExactly) {
  if (!korven::testing::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  korven::testing::TmuxSession::Options options;
  options.program = launcher().string();
  options.arguments = {(scratch_.path() / "spiel").string()};
  options.folder = scratch_.path();
  korven::testing::TmuxSession session(options);
  ASSERT_TRUE(session.waitFor("M A R V E N T A")) << session.screenText();
  session.sendKey("C-c");
  EXPECT_EQ(session.waitForExit(), 128 + SIGINT);
  const std::string before = session.modesBefore();
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(session.modesAfter(), before);
  // stty -g starts with the input flags in hex; IUTF8 is 040000 octal.
  EXPECT_NE(std::stoul(before.substr(0, before.find(':')), nullptr, 16) & 040000u, 0u) << before;
}

}  // namespace

namespace {

// The launcher beside the built programs, which ./play starts, takes the
// installed one's options and starts the real ring in the folder given.
TEST(BuiltLauncher, StartsTheBuiltRingInTheChosenLanguageAndFolder) {
  if (!korven::testing::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder scratch;
  korven::testing::TmuxSession::Options options;
  options.program = std::string(KORVEN_BIN_DIR) + "/korven";
  options.arguments = {"--sprache", "en", (scratch.path() / "spiel").string()};
  options.folder = scratch.path();
  options.locale = "de_DE.UTF-8";
  korven::testing::TmuxSession session(options);
  ASSERT_TRUE(session.waitFor("M A R V E N T A")) << session.screenText();
  session.sendKey("Enter");
  EXPECT_TRUE(session.waitFor("Do you want to resume")) << session.screenText();
  EXPECT_TRUE(fs::is_directory(scratch.path() / "spiel"));
  session.sendKey("C-c");
  EXPECT_EQ(session.waitForExit(), 128 + SIGINT);
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

}  // namespace

namespace {

// Installing takes whatever was built: after ./play, which builds the three
// programs alone, a build tree without the window installs them all the
// same.
TEST(InstallWhatWasBuilt, TheTerminalsProgramsAloneInstall) {
  ScratchFolder scratch;
  const fs::path build = scratch.path() / "build";
  const fs::path prefix = scratch.path() / "prefix";
  const std::string cmake = std::string("\"") + KORVEN_CMAKE_COMMAND + "\"";
  const std::string log = " >>\"" + (scratch.path() / "log").string() + "\" 2>&1";
  ASSERT_EQ(std::system((cmake + " -S \"" + KORVEN_SOURCE_DIR + "\" -B \"" + build.string() +
                         "\" -DBUILD_TESTING=OFF -DKORVEN_BENCH=OFF" + log)
                            .c_str()),
            0)
      << readFile(scratch.path() / "log");
  // What a build of the three programs leaves in the tree: the real ones.
  fs::create_directories(build / "bin");
  for (const char* name : {"KORVEN1.EXE", "KORVEN2.QBC", "KORVEN3.QBC"})
    fs::copy_file(fs::path(KORVEN_BIN_DIR) / name, build / "bin" / name);
  EXPECT_EQ(std::system((cmake + " --install \"" + build.string() + "\" --prefix \"" + prefix.string() + "\"" + log)
                            .c_str()),
            0)
      << readFile(scratch.path() / "log");
  for (const char* name : {"KORVEN1.EXE", "KORVEN2.QBC", "KORVEN3.QBC"})
    EXPECT_TRUE(isExecutable(prefix / KORVEN_PROGRAM_DIR / name)) << name;
  EXPECT_TRUE(isExecutable(prefix / KORVEN_BIN_INSTALL_DIR / "korven"));
  EXPECT_FALSE(fs::exists(prefix / KORVEN_PROGRAM_DIR / "korven-fenster"));
}

}  // namespace
