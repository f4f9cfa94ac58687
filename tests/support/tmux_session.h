// Drives a real program in a real terminal for end-to-end tests: a tmux
// server on a private socket, one session, keys sent one at a time, the
// screen read back as text (and with colours). The program runs under a
// small wrapper that records the tty modes before and after it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korven::testing {

// Tests skip (GTEST_SKIP) when this is false.
bool tmuxAvailable();

class TmuxSession {
 public:
  // Where the program's keyboard input comes from.
  enum class Input {
    Terminal,    // the pane
    DevNull,     // standard input from /dev/null, the screen in the pane
    ClosedPipe,  // a pipe whose writer has already ended, the screen in the pane
    NoTerminal,  // standard input and output from and to /dev/null; errors still in the pane
  };
  struct Options {
    std::string program;             // path of the executable
    std::vector<std::string> arguments;
    std::filesystem::path folder;    // its current directory
    std::string term = "xterm-256color";  // "": TERM not set at all
    std::string locale = "C.UTF-8";  // LANG and LC_ALL of the program
    std::string localePath;          // LOCPATH, for a locale built by the test
    std::string runUnder;            // a command the program runs under (e.g. a charset converter)
    int columns = 80;
    int rows = 25;
    Input input = Input::Terminal;
  };
  explicit TmuxSession(const Options& options);
  ~TmuxSession();  // ends the private tmux server and with it the program
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // A tmux key name: "Enter", "Up", "Down", "Left", "Right", "Home", "End",
  // "IC", "DC", "BSpace", "Escape", "C-c".
  void sendKey(const std::string& keyName);
  // Several keys in one go, so the terminal sends their bytes together.
  void sendKeysTogether(const std::vector<std::string>& keyNames);
  // Each UTF-8 character a key of its own, with a short pause between.
  void type(std::string_view utf8Text);

  // Waits until the text appears anywhere on the screen.
  bool waitFor(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits until the program has ended; its exit status then (128 + signal
  // when killed), or -1 on timeout.
  int waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // The screen: one string per row (UTF-8, trailing blanks cut).
  std::vector<std::string> screen();
  std::string screenText();  // rows joined by "\n"
  // One row with its colours as SGR escape sequences (tmux's own notation).
  std::string colouredRow(int row);
  // The whole screen so, the rows joined by "\n", in one capture.
  std::string colouredScreen();
  // The row from column (1-based) on, as far as length characters.
  std::string text(int row, int column, int length);

  // stty -g inside the terminal before the program started and after it ended.
  std::string modesBefore() const;
  std::string modesAfter() const;
  // The program's process id (for signals), 0 if unknown.
  pid_t programPid() const;
  // A tmux format of the pane, e.g. "#{cursor_flag}" (1 = cursor shown) or
  // "#{alternate_on}" (1 = the alternate screen is in use).
  std::string paneInfo(const std::string& format) const;

 private:
  std::string run(const std::string& tmuxArguments) const;
  std::string capture(const std::string& flags);
  std::string socket_;
  std::string socketPath_;
  std::string session_;
  std::filesystem::path dir_;  // wrapper's files
  int rows_;
};

}  // namespace korven::testing
