// Giving the terminal back when the game is stopped from outside (Ctrl+C,
// SIGTERM, SIGHUP) or crashes. The handlers use only async-signal-safe
// calls: one write of a prepared sequence and tcsetattr.
#pragma once

#include <termios.h>

#include <string_view>

namespace korven::terminal {

// Installed before curses starts, so curses keeps its hands off these
// signals. A crash after the terminal is armed writes the message (UTF-8,
// one line) to standard error.
void installSignalHandlers(std::string_view crashMessage);
// From now on a signal restores these tty modes and leaves the game's
// screen (attributes, keypad, cursor, main screen from the terminal's
// description).
void armRestore(const termios* shellModes);
void disarmRestore();

}  // namespace korven::terminal
