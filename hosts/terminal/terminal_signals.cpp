#include "hosts/terminal/terminal_signals.h"

#include <curses.h>
#include <signal.h>
#include <term.h>
#include <unistd.h>

#include <cstring>

namespace korven::terminal {

namespace {

volatile sig_atomic_t armed = 0;
bool haveModes = false;
termios modes{};
char sequence[512];
size_t sequenceLength = 0;

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Written by the crash handler, so prepared beforehand in the player's language.
char crashMessage[256];
size_t crashMessageLength = 0;

// A terminal's sequence, as the terminal's description gives it.
void append(const char* text) {
  if (text == nullptr) return;
  for (const char* s = text; *s != '\0'; ++s) {
    // Padding ("$<5>") means nothing to a terminal emulator; leave it out.
    if (s[0] == '$' && s[1] == '<') {
      const char* close = std::strchr(s, '>');
      if (close != nullptr) {
        s = close;
        continue;
      }
    }
    if (sequenceLength + 1 < sizeof sequence) sequence[sequenceLength++] = *s;
  }
}

void appendCapability(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s != reinterpret_cast<char*>(-1)) append(s);
}

void restoreNow() {
  if (!armed) return;
  armed = 0;
  if (sequenceLength > 0) {
    ssize_t ignored = ::write(STDOUT_FILENO, sequence, sequenceLength);
    (void)ignored;
  }
  if (haveModes) ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

extern "C" void onStopSignal(int sig) {
  restoreNow();
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered with the default action once this handler returns
}

extern "C" void onCrashSignal(int sig) {
  const bool wasArmed = armed != 0;
  restoreNow();
  if (wasArmed) {
    ssize_t ignored = ::write(STDERR_FILENO, crashMessage, crashMessageLength);
    (void)ignored;
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

void installSignalHandlers(std::string_view message) {
  // The message on a line of its own, also where the game's screen ends
  // without a line break.
  crashMessageLength = 0;
  for (std::string_view part : {std::string_view("\r\n"), message.substr(0, sizeof crashMessage - 4),
                                std::string_view("\r\n")}) {
    part.copy(crashMessage + crashMessageLength, part.size());
    crashMessageLength += part.size();
  }
  struct sigaction sa{};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = onStopSignal;
  for (int s : stopSignals) ::sigaction(s, &sa, nullptr);
  sa.sa_handler = onCrashSignal;
  for (int s : crashSignals) ::sigaction(s, &sa, nullptr);
}

void armRestore(const termios* shellModes, int screenLines) {
  armed = 0;
  haveModes = shellModes != nullptr;
  if (haveModes) modes = *shellModes;
  sequenceLength = 0;
  appendCapability("sgr0");
  appendCapability("rmkx");
  appendCapability("cnorm");
  // Where the main screen comes back, it brings its own cursor.
  const char* cup = tigetstr(const_cast<char*>("cup"));
  if (cup != nullptr && cup != reinterpret_cast<char*>(-1) && screenLines > 0) append(tiparm(cup, screenLines - 1, 0));
  appendCapability("rmcup");
  armed = 1;
}

void disarmRestore() { armed = 0; }

}  // namespace korven::terminal
