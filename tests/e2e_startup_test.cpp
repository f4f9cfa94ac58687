// KORVEN1 in a real terminal: title, resume question, a new game for two
// players, and the terminal left as it was found.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "support/fixtures.h"
#include "support/tmux_session.h"

namespace korven {
namespace {

using testing::ScratchFolder;
using testing::TmuxSession;

class EndToEndStartUp : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!testing::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
  TmuxSession::Options options() {
    TmuxSession::Options o;
    o.program = std::string(KORVEN_BIN_DIR) + "/KORVEN1.EXE";
    o.folder = folder.path();
    o.term = GetParam();
    return o;
  }
  // Title, NEIN, introduction, two players: the names screen.
  void toNamesScreen(TmuxSession& s) {
    ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitFor("wieder aufnehmen ?")) << s.screenText();
    s.sendKey("Right");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitFor("Pferderennsport für vier")) << s.screenText();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitFor("Ihnen übernommen werden?")) << s.screenText();
    s.sendKey("Right");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitFor("Bitte geben Sie nun die Namen")) << s.screenText();
  }
  ScratchFolder folder;
};

TEST_P(EndToEndStartUp, TitleResumeQuestionAndANewGameForTwo) {
  TmuxSession s(options());
  ASSERT_TRUE(s.waitFor("Version 1.2")) << s.screenText();
  const auto title = s.screen();
  EXPECT_EQ(title[4], "                   ┌────────────────────────────────────────┐");
  EXPECT_EQ(title[10], "                   │││││     M A R V E N T A            │││││");
  EXPECT_EQ(title[19], "                   └────────────────────────────────────────┘");
  EXPECT_NE(s.colouredRow(5).find("34m"), std::string::npos) << "the outer frame is blue";

  toNamesScreen(s);
  s.type("jürgen");
  s.sendKey("BSpace");  // the terminal sends 127
  s.type("n");
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("Wie soll Ihr Pferd")) << s.screenText();
  s.type("blitz");
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("Name von Spieler  2")) << s.screenText();
  s.type("anna");
  s.sendKey("Enter");
  s.type("Ödön");
  s.sendKey("Home");
  s.sendKey("DC");
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("EINGABEN OKAY?")) << s.screenText();

  EXPECT_EQ(s.text(8, 10, 57), "Bitte geben Sie nun die Namen der Spieler und Pferde ein:");
  EXPECT_EQ(s.text(10, 10, 36), "Name von Spieler  1 : <jürgen      >");
  EXPECT_EQ(s.text(11, 10, 50), "Wie soll Ihr Pferd heißen : <blitz               >");
  EXPECT_EQ(s.text(12, 10, 36), "Name von Spieler  2 : <anna        >");
  EXPECT_EQ(s.text(13, 10, 50), "Wie soll Ihr Pferd heißen : <dön                 >");
  EXPECT_EQ(s.text(16, 9, 15), " EINGABEN OKAY?");
  EXPECT_EQ(s.text(6, 5, 1), "┌");
  EXPECT_EQ(s.text(18, 76, 1), "┘");
  // Red on light grey, in both 8 and 256 colour terminals.
  EXPECT_NE(s.colouredRow(16).find("31m"), std::string::npos) << s.colouredRow(16);
  EXPECT_NE(s.colouredRow(16).find("47m"), std::string::npos) << s.colouredRow(16);

  s.sendKey("Enter");  // JA: the week begins
  ASSERT_TRUE(s.waitFor("JüRGEN")) << s.screenText();  // capitals, the umlaut as typed
  s.sendKey("C-c");
  EXPECT_EQ(s.waitForExit(), 128 + SIGINT);
  EXPECT_FALSE(s.modesBefore().empty());
  EXPECT_EQ(s.modesAfter(), s.modesBefore());
}

TEST_P(EndToEndStartUp, CtrlCOnTheNamesScreenLeavesTheTerminalAsItWas) {
  TmuxSession s(options());
  toNamesScreen(s);
  s.type("ott");
  s.sendKey("C-c");
  EXPECT_EQ(s.waitForExit(), 128 + SIGINT);
  EXPECT_EQ(s.modesAfter(), s.modesBefore());
  // Back on the shell's screen: the game's frames are gone.
  EXPECT_EQ(s.screenText().find("Bitte geben Sie nun"), std::string::npos) << s.screenText();
}

TEST_P(EndToEndStartUp, TerminationAndHangUpRestoreTheModes) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    TmuxSession s(options());
    ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
    const pid_t pid = s.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, sig), 0);
    EXPECT_EQ(s.waitForExit(), 128 + sig);
    EXPECT_EQ(s.modesAfter(), s.modesBefore());
  }
}

// A terminal the game cannot draw on, one unknown to the system or "dumb",
// which cannot place the cursor, is refused with a message instead of a
// blank screen that only Ctrl+C leaves, and nothing is saved.
TEST(EndToEndTerminal, OneTheGameCannotDrawOnIsRefusedWithAMessage) {
  if (!testing::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  for (const char* term : {"dumb", "kein-solches-terminal"}) {
    SCOPED_TRACE(term);
    ScratchFolder folder;
    TmuxSession::Options o;
    o.program = std::string(KORVEN_BIN_DIR) + "/KORVEN1.EXE";
    o.folder = folder.path();
    o.term = term;
    o.columns = 160;  // the message on one line
    TmuxSession s(o);
    EXPECT_EQ(s.waitForExit(), 2);
    EXPECT_NE(s.screenText().find(std::string("Das Terminal \"") + term + "\" kann nicht benutzt werden."),
              std::string::npos)
        << s.screenText();
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  }
}

// Without TERM at all the player learns that, and how to set it, in his
// language.
TEST(EndToEndTerminal, WithoutTermTheMessageSaysHowToSetIt) {
  if (!testing::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    const char* language;
    const char* message;
  } cases[] = {
      {"de", "Die Umgebungsvariable TERM ist nicht gesetzt. Setzen Sie sie auf die Art Ihres Terminals,\n"
             "zum Beispiel mit: export TERM=xterm-256color"},
      {"en", "The environment variable TERM is not set. Set it to the type of your terminal,\n"
             "for example with: export TERM=xterm-256color"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ScratchFolder folder;
    TmuxSession::Options o;
    o.program = std::string(KORVEN_BIN_DIR) + "/KORVEN1.EXE";
    o.folder = folder.path();
    o.term = "";  // not set
    o.runUnder = std::string("env LANGUAGE=") + c.language;
    o.columns = 160;
    TmuxSession s(o);
    EXPECT_EQ(s.waitForExit(), 2);
    EXPECT_NE(s.screenText().find(c.message), std::string::npos) << s.screenText();
    EXPECT_EQ(s.screenText().find("\"\""), std::string::npos) << s.screenText();
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, EndToEndStartUp, ::testing::Values("xterm-256color", "screen"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace korven
