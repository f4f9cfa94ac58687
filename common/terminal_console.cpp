// Placeholder until the ncursesw back end lands.
#include "common/terminal_console.h"

namespace korven {
TerminalConsole::TerminalConsole() = default;
TerminalConsole::~TerminalConsole() = default;
std::string TerminalConsole::pollKey() { return ""; }
std::string TerminalConsole::readKey() { return "\r"; }
void TerminalConsole::dropPendingKeys() {}
void TerminalConsole::refresh() {}
void TerminalConsole::prepareHandOver() {}
void TerminalConsole::restore() {}
}  // namespace korven
