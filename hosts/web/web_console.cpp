#include "hosts/web/web_console.h"

#include <emscripten.h>

#include "common/cp437.h"

namespace korven::web {

// The page's side of the console is in host.js.
EM_JS(int, korven_take_key, (), { return Module.korvenHost.takeKey(); });
EM_JS(void, korven_drop_keys, (), { Module.korvenHost.dropKeys(); });
EM_ASYNC_JS(int, korven_wait_key, (), { return await Module.korvenHost.waitKey(); });
EM_JS(void, korven_present, (const void* rgba, const char* text, const char* colours, int row, int column, int visible),
      { Module.korvenHost.present(rgba, text, colours, row, column, visible); });

namespace {
constexpr int noKey = 0x7FFFFFFF;
}

std::string keyFromPage(int code) {
  if (code < 0) return keys::extended(-code);
  if (code < 32) return keys::plain(code);
  return keys::typed(static_cast<char32_t>(code));
}

std::string WebConsole::pollKey() {
  const int code = korven_take_key();
  return code == noKey ? std::string() : keyFromPage(code);
}

std::string WebConsole::readKey() {
  int code = korven_take_key();
  if (code == noKey) {
    show();
    code = korven_wait_key();
  }
  return keyFromPage(code);
}

void WebConsole::dropPendingKeys() { korven_drop_keys(); }

void WebConsole::show() {
  renderScreen(screen_, font_, picture_);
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
  korven_present(picture_.rgba.data(), text_.c_str(), colours_.data(), screen_.row, screen_.column,
                 screen_.cursorVisible ? 1 : 0);
}

}  // namespace korven::web
