#include "hosts/web/web_console.h"

#include <emscripten.h>

#include <algorithm>

#include "common/cp437.h"
#include "hosts/web/page_keys.h"

namespace korven::web {

// The page's side of the console is in host.js.
EM_JS(int, korven_take_key, (), { return Module.korvenHost.takeKey(); });
EM_JS(void, korven_drop_keys, (), { Module.korvenHost.dropKeys(); });
EM_ASYNC_JS(int, korven_wait_key, (), { return await Module.korvenHost.waitKey(); });
EM_JS(void, korven_offer_keys, (int kind, const char* keys, int enterToo, int itemRow, int itemColumn, int itemWidth), {
  Module.korvenHost.offerKeys(kind, UTF8ToString(keys), enterToo !== 0, { row: itemRow, column: itemColumn, width: itemWidth });
});
EM_JS(int, korven_picture_scale, (), { return Module.korvenHost.pictureScale(); });
EM_JS(void, korven_present,
      (const void* rgba, int scale, const char* text, const char* colours, int row, int column, int visible),
      { Module.korvenHost.present(rgba, scale, text, colours, row, column, visible); });

namespace {
constexpr int noKey = 0x7FFFFFFF;
WebConsole* shownConsole = nullptr;
Language chosenLanguage = Language::German;
}  // namespace

Language pageLanguage() { return chosenLanguage; }

WebConsole::WebConsole(const Font& font) : font_(font) {
  shownConsole = this;
  setLanguage(pageLanguage());
}

WebConsole::~WebConsole() {
  if (shownConsole == this) shownConsole = nullptr;
}

WebConsole* WebConsole::current() { return shownConsole; }

Key WebConsole::pollKey() {
  const int code = korven_take_key();
  setLanguage(chosenLanguage);
  return code == noKey ? Key() : gameKey(code);
}

Key WebConsole::readKey() {
  int code = korven_take_key();
  if (code == noKey) {
    show();
    code = korven_wait_key();
  }
  setLanguage(chosenLanguage);
  return gameKey(code);
}

void WebConsole::dropPendingKeys() { korven_drop_keys(); }

void WebConsole::offerKeys(const KeyOffer& offer) {
  korven_offer_keys(static_cast<int>(offer.kind), cp437ToUtf8(offer.keys).c_str(), offer.enterToo ? 1 : 0, offer.itemRow,
                    offer.itemColumn, offer.itemWidth);
}

void WebConsole::show() {
  // Likewise between the game's start and its first picture.
  static bool firstPicture = true;
  if (firstPicture) {
    firstPicture = false;
    emscripten_sleep(0);
  }
  const int scale = std::clamp(korven_picture_scale(), 1, maxPictureScale);
  renderScreenScaled(screen_, font_, scale, rgba_);
  text_.clear();
  colours_.clear();
  for (int r = 1; r <= screenRows; ++r) {
    for (int c = 1; c <= screenColumns; ++c) {
      const Cell& cell = screen_.at(r, c);
      text_ += cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(&cell.ch), 1));
      colours_ += static_cast<char>(cell.fg);
      colours_ += static_cast<char>(cell.bg);
    }
    text_ += '\n';
  }
  korven_present(rgba_.data(), scale, text_.c_str(), colours_.data(), screen_.row, screen_.column,
                 screen_.cursorVisible ? 1 : 0);
}

}  // namespace korven::web

// The page's choice of the language, 0 German, 1 English (the values of
// korven::Language); the game shows it from its next key wait on. The page
// calls it as Module._korven_set_language(1) at any time, also while the
// game waits for a key (ccall would wait for that wait to end). Returns 0
// and changes nothing for any other value.
extern "C" EMSCRIPTEN_KEEPALIVE int korven_set_language(int language) {
  if (language != static_cast<int>(korven::Language::German) && language != static_cast<int>(korven::Language::English))
    return 0;
  korven::web::chosenLanguage = static_cast<korven::Language>(language);
  return 1;
}
