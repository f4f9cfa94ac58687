/*
 * Runs a program inside a tmux server of its own and works it from outside through tmux command
 * lines. The constructor nests shell commands as strings, with the program innermost, and starts
 * them in a detached session. From then on keys go in and screens come out through run(), while
 * the process id, the tty modes and the exit status arrive as small files in dir_. The waiting
 * methods poll the screen or those files until a deadline. The destructor ends the server first
 * and then clears the files.
 */
#include "support/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/shell.h"

namespace korven::testing {

namespace {

std::string quote(std::string_view s) { return shellQuote(s); }

std::string readFile(const std::filesystem::path& p) {
  // A missing file yields an empty string, not an error; programPid() relies on this while it
  // polls.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// The command's output; it sends its own complaints elsewhere itself.
std::string shell(const std::string& command) { return runShell("(" + command + ")").output; }

// Counts UTF-8 characters up to a byte position.
size_t byteOfColumn(const std::string& line, int column) {
  // Gives the byte offset of a 1-based column, stepping over UTF-8 continuation bytes. In "äb"
  // column 2 starts at byte 2, since "ä" takes two bytes. A column past the end gives line.size().
  size_t i = 0;
  for (int c = 1; c < column && i < line.size(); ++c) {
    ++i;
    while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace

bool tmuxAvailable() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const Options& o) : rows_(o.rows) {
  // The process id separates test processes running side by side, the counter separates sessions
  // within one process.
  static std::atomic<int> counter{0};
  const std::string id = std::to_string(::getpid()) + "-" + std::to_string(counter++);
  socket_ = "korven-test-" + id;
  session_ = "game";
  dir_ = std::filesystem::temp_directory_path() / ("korven-tmux-" + id);
  // A process id can come round again, and an old status file here would make waitForExit() return
  // at once.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);

  const std::string d = dir_.string();
  // Inner shell: remembers its pid (the program's, after exec) and runs the
  // program in its folder; the outer one records the tty modes around it and
  // keeps the pane open so the last screen can still be read.
  std::string inner = "echo $$ > " + quote(d + "/pid") + "; cd " + quote(o.folder.string()) + " && exec " +
                      (o.runUnder.empty() ? "" : o.runUnder + " ") + "env " + (o.term.empty() ? std::string("-u TERM") : "TERM=" + quote(o.term)) +
                      " LANG=" + quote(o.locale) + " LC_ALL=" + quote(o.locale) +
                      (o.localePath.empty() ? "" : " LOCPATH=" + quote(o.localePath)) + " " + quote(o.program);
  for (const auto& argument : o.arguments) inner += " " + quote(argument);
  // The trap keeps the wrapper alive through the Ctrl+C meant for the program
  // (a caught signal is back to its default in the program).
  std::string program = "sh -c " + quote(inner);
  // The redirections apply to the inner command only, so the wrapper's stty calls still reach the
  // pane's terminal. In the ClosedPipe pipeline the program comes last, so $? is still its own
  // status.
  switch (o.input) {
    case Input::Terminal: break;
    case Input::DevNull: program += " < /dev/null"; break;
    case Input::ClosedPipe: program = "true | " + program; break;
    case Input::NoTerminal: program += " < /dev/null > /dev/null"; break;
  }
  // The status is renamed into place last, so once that file exists it is complete and the modes
  // in "after" have been written too.
  const std::string wrapper = "trap true INT; stty -g > " + quote(d + "/before") + "; " + program + "; echo $? > " +
                              quote(d + "/status.tmp") + "; stty -g > " + quote(d + "/after") + "; mv " +
                              quote(d + "/status.tmp") + " " + quote(d + "/status") + "; exec sleep 3600";
  // Quoted twice because two shells unpack it: the one that runs tmux and the one tmux starts in
  // the pane.
  run("new-session -d -s " + session_ + " -x " + std::to_string(o.columns) + " -y " + std::to_string(o.rows) +
      " " + quote("sh -c " + quote(wrapper)));
  // Asked for now because the destructor needs the path after the server is gone.
  socketPath_ = run("display-message -p -t " + session_ + " '#{socket_path}'");
  while (!socketPath_.empty() && (socketPath_.back() == '\n' || socketPath_.back() == ' ')) socketPath_.pop_back();
}

TmuxSession::~TmuxSession() {
  run("kill-server");
  std::error_code ec;
  // The server leaves its socket file behind when it is killed.
  if (!socketPath_.empty()) std::filesystem::remove(socketPath_, ec);
  std::filesystem::remove_all(dir_, ec);
}

std::string TmuxSession::run(const std::string& args) const {
  // The empty configuration keeps a user's own tmux settings out of the tests. Error output is
  // dropped, so callers see a failed command only through its output.
  return shell("tmux -u -f /dev/null -L " + socket_ + " " + args + " 2>/dev/null");
}

void TmuxSession::sendKey(const std::string& keyName) {
  run("send-keys -t " + session_ + " " + quote(keyName));
  // The pause keeps keys apart; an Escape followed at once by another key could be read as one
  // sequence.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

void TmuxSession::sendKeysTogether(const std::vector<std::string>& keyNames) {
  std::string names;
  for (const auto& k : keyNames) names += " " + quote(k);
  run("send-keys -t " + session_ + names);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

void TmuxSession::type(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    // With -l tmux sends the characters literally and looks up no key names.
    run("send-keys -t " + session_ + " -l " + quote(text.substr(i, n)));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    i += n;
  }
}

std::string TmuxSession::capture(const std::string& flags) { return run("capture-pane -p " + flags + " -t " + session_); }

std::vector<std::string> TmuxSession::screen() {
  std::vector<std::string> lines;
  std::stringstream ss(capture(""));
  std::string line;
  while (std::getline(ss, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  // Gives exactly rows_ entries, whatever number of lines the capture held.
  lines.resize(static_cast<size_t>(rows_));
  return lines;
}

std::string TmuxSession::screenText() {
  std::string out;
  for (const auto& l : screen()) out += l + "\n";
  return out;
}

std::string TmuxSession::colouredRow(int row) {
  std::stringstream ss(capture("-e"));
  std::string line;
  for (int r = 1; std::getline(ss, line); ++r)
    if (r == row) return line;
  return "";
}

std::string TmuxSession::colouredScreen() { return capture("-e"); }

std::string TmuxSession::text(int row, int column, int length) {
  const auto lines = screen();
  if (row < 1 || row > static_cast<int>(lines.size())) return "";
  // Puts back the cut trailing blanks so the result has its full length: "AB" from column 2 with
  // length 3 gives "B" and two blanks.
  std::string line = lines[static_cast<size_t>(row - 1)] + std::string(static_cast<size_t>(column + length), ' ');
  const size_t from = byteOfColumn(line, column);
  const size_t to = byteOfColumn(line, column + length);
  return line.substr(from, to - from);
}

bool TmuxSession::waitFor(std::string_view text, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // Looks at least once, even with a zero timeout. Rows are joined by line breaks, so text that
  // wraps onto the next row is not found.
  do {
    if (screenText().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

int TmuxSession::waitForExit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    if (std::filesystem::exists(dir_ / "status")) return std::atoi(readFile(dir_ / "status").c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return -1;
}

std::string TmuxSession::modesBefore() const { return readFile(dir_ / "before"); }
std::string TmuxSession::modesAfter() const { return readFile(dir_ / "after"); }

std::string TmuxSession::paneInfo(const std::string& format) const {
  std::string out = run("display-message -p -t " + session_ + " " + quote(format));
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

pid_t TmuxSession::programPid() const {
  // Tries for about two seconds, as the shell may not have created or filled the file yet.
  for (int i = 0; i < 100; ++i) {
    const std::string s = readFile(dir_ / "pid");
    if (!s.empty()) return static_cast<pid_t>(std::atoi(s.c_str()));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

}  // namespace korven::testing
