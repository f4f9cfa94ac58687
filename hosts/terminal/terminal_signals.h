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
// description). On a terminal without a screen of its own for the game the
// cursor goes to the first column of the bottom row (of a screen of that
// many lines), where the shell's next line starts; armed again when the
// window's size changes.
void armRestore(const termios* shellModes, int screenLines);
void disarmRestore();

}  // namespace korven::terminal
