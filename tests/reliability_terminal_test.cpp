// Each of the three programs in a real terminal, stopped from outside
// (Ctrl+C, SIGTERM, SIGHUP) or crashing, or left without a keyboard: the
// tty modes are those from before, the cursor is visible, the main screen
// is back, and the saved game is as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <thread>

#include "common/datafiles.h"
#include "support/fixtures.h"
#include "support/soak.h"
#include "support/tmux_session.h"

namespace korven::testing {
namespace {

namespace fs = std::filesystem;

struct ProgramCase {
  const char* file;
  int handOvers;  // program runs of the soak that prepare its folder
  std::vector<const char*> firstScreen;
};

// Plays a two-player game with the soak up to where the program starts;
// false when the soak found a fault on the way.
bool playedUpTo(const ProgramCase& p, std::uint64_t seed, const fs::path& folder) {
  SoakOptions o;
  o.seed = seed;
  o.players = 2;
  o.maxHandOvers = p.handOvers;
  return runSoak(o, folder).failures.empty();
}

TmuxSession::Options programIn(const ProgramCase& p, const fs::path& folder) {
  TmuxSession::Options t;
  t.program = std::string(KORVEN_BIN_DIR) + "/" + p.file;
  t.folder = folder;
  return t;
}

TEST(ReliabilityTerminal, EveryProgramGivesTheTerminalBackOnEverySignal) {
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  const ProgramCase programs[] = {
      {"KORVEN1.EXE", 3, {"BARVERM", "M A R V E N T A"}},
      {"KORVEN2.QBC", 1, {"PFERD      EIN WE"}},
      {"KORVEN3.QBC", 2, {"W E T T Q U O T E N"}},
  };
  const struct {
    const char* what;
    int signal;
  } stops[] = {{"Ctrl+C", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"a crash", SIGSEGV}, {"an abort", SIGABRT}};
  for (const ProgramCase& p : programs) {
    for (const auto& stop : stops) {
      SCOPED_TRACE(::testing::Message() << p.file << ", " << stop.what);
      ScratchFolder folder;
      ASSERT_TRUE(playedUpTo(p, 77, folder.path()));
      const auto saved = testing::filesIn(folder.path());
      TmuxSession s(programIn(p, folder.path()));
      bool shown = false;
      for (int i = 0; i < 250 && !shown; ++i) {
        const std::string screen = s.screenText();
        for (const char* text : p.firstScreen) shown = shown || screen.find(text) != std::string::npos;
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ASSERT_TRUE(shown) << s.screenText();
      EXPECT_EQ(s.paneInfo("#{alternate_on}"), "1");
      // The first screens hide the cursor, so seeing it again below is the restore's doing.
      EXPECT_EQ(s.paneInfo("#{cursor_flag}"), "0");

      if (stop.signal == SIGINT) {
        s.sendKey("C-c");
      } else {
        const pid_t pid = s.programPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, stop.signal), 0);
      }
      EXPECT_EQ(s.waitForExit(), 128 + stop.signal);
      EXPECT_FALSE(s.modesBefore().empty());
      EXPECT_EQ(s.modesAfter(), s.modesBefore());
      EXPECT_EQ(s.paneInfo("#{cursor_flag}"), "1") << "cursor hidden";
      EXPECT_EQ(s.paneInfo("#{alternate_on}"), "0") << "still on the game's screen";
      for (const char* text : p.firstScreen) EXPECT_EQ(s.screenText().find(text), std::string::npos) << s.screenText();
      EXPECT_EQ(testing::filesIn(folder.path()), saved) << "the saved game changed";
    }
  }
}

// On a terminal without a screen of its own for the game (the Linux
// console, a VT100) the game's screen stays after Ctrl+C, so the cursor is
// put where the shell's next line can start: at the first column of the
// bottom row, as a normal end leaves it.
TEST(ReliabilityTerminal, AfterCtrlCTheShellsLineStartsAtTheFirstColumn) {
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  for (const char* term : {"linux", "vt100", "xterm-256color"}) {
    SCOPED_TRACE(term);
    ScratchFolder folder;
    TmuxSession::Options o;
    o.program = std::string(KORVEN_BIN_DIR) + "/KORVEN1.EXE";
    o.folder = folder.path();
    o.term = term;
    TmuxSession s(o);
    ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
    s.sendKey("C-c");
    EXPECT_EQ(s.waitForExit(), 128 + SIGINT);
    EXPECT_EQ(s.paneInfo("#{cursor_x}"), "0");
    if (std::string(term) != "xterm-256color") {
      EXPECT_EQ(s.paneInfo("#{cursor_y}"), "24");
    }
    EXPECT_EQ(s.paneInfo("#{cursor_flag}"), "1") << "cursor hidden";
  }
}

// Started without a keyboard (from a launcher without a terminal, with
// input from /dev/null or a pipe that has ended), each program ends at its
// first key wait instead of waiting for ever, says why, and touches nothing.
struct NoKeyboardCase {
  const char* name;
  TmuxSession::Input input;
  friend std::ostream& operator<<(std::ostream& out, const NoKeyboardCase& c) { return out << c.name; }
};

class ReliabilityNoKeyboard : public ::testing::TestWithParam<NoKeyboardCase> {};

TEST_P(ReliabilityNoKeyboard, EveryProgramEndsWithAMessageAndLeavesTheGameAsItWas) {
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  const ProgramCase programs[] = {{"KORVEN1.EXE", 3, {}}, {"KORVEN2.QBC", 1, {}}, {"KORVEN3.QBC", 2, {}}};
  for (const ProgramCase& p : programs) {
    SCOPED_TRACE(p.file);
    ScratchFolder folder;
    ASSERT_TRUE(playedUpTo(p, 78, folder.path()));
    const auto saved = testing::filesIn(folder.path());
    TmuxSession::Options t = programIn(p, folder.path());
    t.input = GetParam().input;
    TmuxSession s(t);
    // Waiting for ever at full speed would never get here.
    EXPECT_EQ(s.waitForExit(), 3);
    EXPECT_NE(s.screenText().find("Es ist keine Tastatur angeschlossen"), std::string::npos) << s.screenText();
    EXPECT_EQ(s.modesAfter(), s.modesBefore());
    EXPECT_EQ(s.paneInfo("#{cursor_flag}"), "1") << "cursor hidden";
    EXPECT_EQ(s.paneInfo("#{alternate_on}"), "0") << "still on the game's screen";
    EXPECT_EQ(testing::filesIn(folder.path()), saved) << "the saved game changed";
  }
}

INSTANTIATE_TEST_SUITE_P(, ReliabilityNoKeyboard,
                         ::testing::Values(NoKeyboardCase{"InputFromDevNull", TmuxSession::Input::DevNull},
                                           NoKeyboardCase{"InputFromAnEndedPipe", TmuxSession::Input::ClosedPipe},
                                           NoKeyboardCase{"NoTerminalAtAll", TmuxSession::Input::NoTerminal}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korven::testing
