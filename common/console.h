// The text console the game logic talks to: 80 x 25 cells of code page 437
// bytes in 16 foreground and 8 background colours, and a keyboard that
// delivers Keys (common/key.h). The hosts' consoles (the terminal, the
// page, the window, the screen in memory) are the back ends behind it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/key.h"
#include "common/language.h"

namespace korven {

constexpr int screenRows = 25;
constexpr int screenColumns = 80;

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
  // Menus only: where the highlighted item stands and how many cells it
  // takes, so that a host can tell which one it is (the page's reader); the
  // screen shows it by its colours alone.
  int itemRow = 0;
  int itemColumn = 0;
  int itemWidth = 0;
  // Whose question it is, for a host where each player has keys of his
  // own: a player 1..4, the host of the game (the new game's screens and
  // the end question), or anyone (a wait that concerns no player).
  static constexpr int anyone = 0;
  static constexpr int host = -1;
  int whose = anyone;

  // The offer of a kind that names no keys.
  static KeyOffer of(Kind kind) {
    KeyOffer offer;
    offer.kind = kind;
    return offer;
  }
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
  // The whole screen at once, as it stands in the buffer (the screen of a
  // stop, once the journal has been played again).
  virtual void showScreen(const ScreenBuffer& screen);

  // A key if one is pending, else no key.
  virtual Key pollKey() = 0;
  // Waits until a key arrives.
  virtual Key readKey() = 0;
  // Drops every pending key.
  virtual void dropPendingKeys() = 0;
  // Told before each key wait which keys it accepts.
  virtual void offerKeys(const KeyOffer&) {}
  // Whose questions the key waits from here on are (KeyOffer::whose); the
  // programs set it where a player's screens begin, the kit hands it on.
  void setAsker(int whose) { asker_ = whose; }
  int asker() const { return asker_; }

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
  int asker_ = KeyOffer::anyone;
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
  void showScreen(const ScreenBuffer& screen) override { screen_ = screen; }

  const ScreenBuffer& screen() const { return screen_; }

 protected:
  ScreenBuffer screen_;
};

}  // namespace korven
