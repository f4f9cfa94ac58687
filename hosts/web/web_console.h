// The console of the browser edition: the screen is drawn on the page's
// canvas whenever the game waits for a key, and the wait sleeps until the
// page hands over the next key, so the browser stays responsive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/render.h"

namespace korven::web {

// The language the page chose last (korven_set_language). A console takes
// it when it is made and again whenever a key wait ends, so a switch shows
// from the next text the game draws.
Language pageLanguage();

class WebConsole : public BufferedConsole {
 public:
  explicit WebConsole(const Font& font);
  ~WebConsole() override;

  Key pollKey() override;
  Key readKey() override;
  void dropPendingKeys() override;
  // The page shows the keys the wait accepts as buttons.
  void offerKeys(const KeyOffer& offer) override;

  // Draws the screen as it is now on the page, at the scale the page asks.
  void show();
  // The console of the game under way, for the page's redraw.
  static WebConsole* current();

 private:
  const Font& font_;
  std::vector<std::uint8_t> rgba_;
  std::string text_;     // the 25 rows as UTF-8, for the page's screen reader
  std::string colours_;  // foreground and background of every cell
};

}  // namespace korven::web
