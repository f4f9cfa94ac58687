// The text console the game logic talks to: 80 x 25 cells of code page 437
// bytes in 16 foreground and 8 background colours, and a keyboard that
// delivers keys in the game's key model. The real terminal and the
// in-memory test screen are two back ends behind this interface.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/language.h"

namespace korven {

constexpr int screenRows = 25;
constexpr int screenColumns = 80;

// Key model: "" = no key; one character (Enter 13, Backspace 8, letters and
// digits as code page 437 bytes); or two characters for an extended key,
// the character 0 followed by the scan code.
namespace keys {
constexpr int enter = 13;
constexpr int backspace = 8;
constexpr int escape = 27;
constexpr int up = 72;
constexpr int down = 80;
constexpr int left = 75;
constexpr int right = 77;
constexpr int home = 71;
constexpr int end = 79;
constexpr int ins = 82;
constexpr int del = 83;
// Keys the game never asks for, with their scan codes of the original
// keyboard, so that a wait for any key still ends on them while menus and
// fields ignore them.
constexpr int pageUp = 73;
constexpr int pageDown = 81;
// The cursor and editing keys with Ctrl or with Alt have scan codes of
// their own on a PC keyboard; menus and fields ignore them, a wait for any
// key ends on them. (Shift with a grey cursor key gives the plain key's
// code.)
constexpr int ctrlLeft = 115;
constexpr int ctrlRight = 116;
constexpr int ctrlEnd = 117;
constexpr int ctrlPageDown = 118;
constexpr int ctrlHome = 119;
constexpr int ctrlPageUp = 132;
constexpr int ctrlUp = 141;
constexpr int ctrlDown = 145;
constexpr int ctrlIns = 146;
constexpr int ctrlDel = 147;
constexpr int altHome = 151;
constexpr int altUp = 152;
constexpr int altPageUp = 153;
constexpr int altLeft = 155;
constexpr int altRight = 157;
constexpr int altEnd = 159;
constexpr int altDown = 160;
constexpr int altPageDown = 161;
constexpr int altIns = 162;
constexpr int altDel = 163;
// F1..F10 are 59..68, F11 and F12 133 and 134.
constexpr int function(int n) { return n <= 10 ? 58 + n : 122 + n; }
// Any other key that has no place in the key model.
constexpr int other = 255;
inline std::string extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
inline std::string plain(int code) { return std::string(1, static_cast<char>(code)); }
inline bool isExtended(std::string_view key, int scan) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == scan;
}
// A typed character: its code page 437 byte. A character whose glyph sits
// at a control code (♪ at Enter, ◘ at Backspace, ← at Escape) would be
// taken for that key, so it is some other key, like one without a byte.
std::string typed(char32_t character);
}  // namespace keys

// Four bytes with the spare one always zero, so that a run of cells is
// written and compared a word at a time.
struct alignas(4) Cell {
  unsigned char ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// The screen as plain data. Rows and columns count from 1 as everywhere in
// the game.
struct ScreenBuffer {
  std::array<std::array<Cell, screenColumns>, screenRows> cells{};
  int row = 1;
  int column = 1;
  int fg = 7;
  int bg = 0;
  bool cursorVisible = false;

  Cell& at(int r, int c) { return cells[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)]; }
  const Cell& at(int r, int c) const { return cells[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)]; }

  void setColor(int foreground, int background) {
    fg = foreground < 0 ? 0 : foreground > 15 ? 15 : foreground;
    bg = background < 0 ? 0 : background > 7 ? 7 : background;
  }
  void locate(int r, int c) {
    row = r < 1 ? 1 : r > screenRows ? screenRows : r;
    column = c < 1 ? 1 : c > screenColumns ? screenColumns : c;
  }
  // Prints code page 437 text at the cursor. Text runs on into the next row
  // at column 80; nothing ever scrolls, so output past the last cell of
  // row 25 is dropped.
  void print(std::string_view text, bool endLine);
  void clear();
};

// What the key wait that follows accepts, so that a host can offer exactly
// those keys (the page's buttons). The terminal ignores it.
struct KeyOffer {
  enum class Kind {
    AnyKey,       // "Bitte Taste drücken": any key
    MenuAcross,   // left, right and Enter
    MenuDown,     // up, down and Enter
    Choice,       // one of `keys`: letters or digits (code page 437), e.g. "JN", "VIA", "01234567"
    TextField,    // a name: letters, digits, the editing keys and Enter
    NumberField,  // an amount: digits, '.', the editing keys and Enter
  };
  Kind kind = Kind::AnyKey;
  std::string keys;       // Choice only: the accepted characters in the order the question names them
  bool enterToo = false;  // Choice only: Enter is accepted as well (the main menu's Enter ends the turn)
};

class Console {
 public:
  virtual ~Console() = default;

  virtual void setColor(int foreground, int background) = 0;
  virtual void locate(int row, int column) = 0;
  virtual void print(std::string_view cp437Text, bool endLine = false) = 0;
  // Fills the screen with blanks in the current background colour, cursor home.
  virtual void clearScreen() = 0;
  virtual void setCursorVisible(bool visible) = 0;

  // A key if one is pending, else "".
  virtual std::string pollKey() = 0;
  // Waits until a key arrives.
  virtual std::string readKey() = 0;
  // Drops every pending key.
  virtual void dropPendingKeys() = 0;
  // Told before each key wait which keys it accepts.
  virtual void offerKeys(const KeyOffer&) {}

  // Helpers on top of the primitives.
  void printAt(int row, int column, std::string_view cp437Text) {
    locate(row, column);
    print(cp437Text, true);
  }
  void printAt(int row, int column, int foreground, int background, std::string_view cp437Text) {
    setColor(foreground, background);
    printAt(row, column, cp437Text);
  }

  // The language the game's texts are drawn in (common/text.h). The host
  // sets it; the page also while the game runs, at a key wait.
  Language language() const { return language_; }
  void setLanguage(Language language) { language_ = language; }

 private:
  Language language_ = Language::German;
};

// A console whose drawing goes into a ScreenBuffer; the back ends add keys
// and presentation.
class BufferedConsole : public Console {
 public:
  void setColor(int foreground, int background) override { screen_.setColor(foreground, background); }
  void locate(int row, int column) override { screen_.locate(row, column); }
  void print(std::string_view cp437Text, bool endLine = false) override { screen_.print(cp437Text, endLine); }
  void clearScreen() override { screen_.clear(); }
  void setCursorVisible(bool visible) override { screen_.cursorVisible = visible; }

  const ScreenBuffer& screen() const { return screen_; }

 protected:
  ScreenBuffer screen_;
};

}  // namespace korven
