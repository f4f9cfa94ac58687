// The real terminal back end on ncursesw: shows the 80 x 25 screen buffer
// (code page 437 as Unicode, the 16 colours) and decodes whatever the
// terminal sends into the game's key model.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "common/console.h"
#include "common/language.h"

namespace korven {

// Thrown by readKey when the keyboard input has ended for good (standard
// input from /dev/null, a pipe whose writer is gone, a terminal that has
// gone away): no key will ever come, so the program has to end.
struct NoKeyboard : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalConsole : public BufferedConsole {
 public:
  // Enters the game's terminal mode, speaking the given language; installs
  // the handlers that restore the terminal on Ctrl+C, SIGTERM, SIGHUP and
  // on a crash. Throws std::runtime_error (its text in that language, UTF-8)
  // when there is no usable terminal.
  explicit TerminalConsole(Language language = Language::German);
  ~TerminalConsole() override;  // restores the terminal
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  Key pollKey() override;
  Key readKey() override;
  void dropPendingKeys() override;

  // Shows what has changed since the last refresh.
  void refresh();
  // Before exec'ing the next program: pending keys dropped, the tty given
  // back its shell modes, the alternate screen kept so nothing flashes.
  void prepareHandOver();
  // Full restore: modes, cursor, main screen. Safe to call twice.
  void restore();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace korven
