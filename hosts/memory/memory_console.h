// The in-memory 80 x 25 console for tests: the screen as data and a script
// of keys.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/console.h"

namespace korven {

// Thrown when the program waits for a key and the script has none left,
// or when a screen takes more keys than the watchdog allows.
struct KeyScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class MemoryConsole : public BufferedConsole {
 public:
  // Keys arrive one at a time whenever the program waits for a key.
  // Text is code page 437 bytes; each character is one key.
  void type(std::string_view cp437Keys);
  // Typed as UTF-8 (umlauts as in a test literal), each character one key.
  void typeText(std::string_view utf8Keys);
  void key(Key key);
  // One key as keys::extended and keys::plain write it: "J",
  // keys::extended(keys::up).
  void key(std::string_view written) { key(Key(written)); }
  void enter() { key(Key::control(keys::enter)); }
  // Keys typed before the next question: they are pending, so a read
  // without waiting sees them and a flush drops them.
  void typeAhead(std::string_view written);

  size_t keysLeft() const { return script_.size(); }
  // Stops a run that waits for keys forever; 0 = no limit.
  void setKeyLimit(long limit) { keyLimit_ = limit; }
  long keysRead() const { return keysRead_; }
  // When set, called to get a key (written as key() takes it) whenever the
  // script is empty (monkey runs).
  void setKeySource(std::function<std::string()> source) { source_ = std::move(source); }

  Key pollKey() override;
  Key readKey() override;
  void dropPendingKeys() override;

  // The keys the wait under way accepts, as the program offered them, and
  // how many waits were offered nothing since their last wait.
  void offerKeys(const KeyOffer& offer) override {
    offer_ = offer;
    offered_ = true;
  }
  const KeyOffer& offer() const { return offer_; }
  long waitsWithoutOffer() const { return waitsWithoutOffer_; }

  // Reading the screen back.
  std::string rowText(int row) const;                 // 80 characters as UTF-8
  std::string text(int row, int column, int length) const;  // UTF-8
  std::string screenText() const;                     // 25 lines joined by "\n", trailing blanks cut
  std::string rowsText(int fromRow, int toRow) const; // same for a range of rows
  Cell cell(int row, int column) const { return screen_.at(row, column); }
  std::pair<int, int> colours(int row, int column) const {
    const Cell& c = screen_.at(row, column);
    return {c.fg, c.bg};
  }
  // Positions of the cursor, as the program left it.
  int cursorRow() const { return screen_.row; }
  int cursorColumn() const { return screen_.column; }
  bool cursorVisible() const { return screen_.cursorVisible; }

 private:
  struct ScriptedKey {
    Key key;
    bool pending;
  };
  Key take();
  std::deque<ScriptedKey> script_;
  long keyLimit_ = 0;
  long keysRead_ = 0;
  std::function<std::string()> source_;
  KeyOffer offer_;
  bool offered_ = false;
  long waitsWithoutOffer_ = 0;
};

}  // namespace korven
