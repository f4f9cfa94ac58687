// The console of the browser edition: the screen is drawn on the page's
// canvas whenever the game waits for a key, and the wait sleeps until the
// page hands over the next key, so the browser stays responsive.
#pragma once

#include <string>

#include "common/console.h"
#include "common/render.h"

namespace korven::web {

// The language the page chose last (korven_set_language). A console takes
// it when it is made and again whenever a key wait ends, so a switch shows
// from the next text the game draws.
Language pageLanguage();

class WebConsole : public BufferedConsole {
 public:
  explicit WebConsole(const Font& font) : font_(font) { setLanguage(pageLanguage()); }

  std::string pollKey() override;
  std::string readKey() override;
  void dropPendingKeys() override;

  // Draws the screen as it is now on the page.
  void show();

 private:
  const Font& font_;
  Picture picture_;
  std::string text_;     // the 25 rows as UTF-8, for the page's screen reader
  std::string colours_;  // foreground and background of every cell
};

// A key as the page delivers it, in the game's key model: a negative number
// is an extended key's scan code, below 32 a control key (Enter, Backspace,
// Tab, Esc), anything else a typed Unicode character.
std::string keyFromPage(int code);

}  // namespace korven::web
