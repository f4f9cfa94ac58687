/*
 * Hands a program its keys from a queue and reads its screen buffer back as UTF-8. Pending keys
 * are visible to pollKey() and dropped by a flush; readKey() takes any queued key and turns to the
 * key source only once the queue is empty. Both count against one limit.
 */
#include "hosts/memory/memory_console.h"

#include "common/cp437.h"

namespace korven {

void MemoryConsole::type(std::string_view cp437Keys) {
  for (char c : cp437Keys) script_.push_back({Key::ofByte(static_cast<unsigned char>(c)), false});
}

void MemoryConsole::typeText(std::string_view utf8Keys) { type(utf8ToCp437(utf8Keys)); }

void MemoryConsole::key(Key k) { script_.push_back({k, false}); }

void MemoryConsole::typeAhead(std::string_view written) { script_.push_back({Key(written), true}); }

Key MemoryConsole::take() {
  // Checked before the pop: with a limit of 1500 the 1501st read throws and its key stays queued.
  if (keyLimit_ > 0 && keysRead_ >= keyLimit_)
    throw KeyScriptExhausted("the program took more keys than allowed (trapped on a screen?)");
  ++keysRead_;
  const Key k = script_.front().key;
  script_.pop_front();
  return k;
}

Key MemoryConsole::pollKey() {
  if (!script_.empty() && script_.front().pending) return take();
  return {};
}

Key MemoryConsole::readKey() {
  // An offer covers one wait, so the flag is cleared here.
  if (!offered_) ++waitsWithoutOffer_;
  offered_ = false;
  if (script_.empty() && source_) {
    // take() needs a queued key, so the limit is tested again for source keys.
    if (keyLimit_ > 0 && keysRead_ >= keyLimit_)
      throw KeyScriptExhausted("the program took more keys than allowed (trapped on a screen?)");
    ++keysRead_;
    return Key(source_());
  }
  if (script_.empty()) throw KeyScriptExhausted("the program waits for a key but the script has none left");
  return take();
}

// Stops at the first ordinary key, so pending keys behind it stay.
void MemoryConsole::dropPendingKeys() {
  while (!script_.empty() && script_.front().pending) script_.pop_front();
}

std::string MemoryConsole::text(int row, int column, int length) const {
  std::string bytes;
  // Clipped at the right edge: column 78 with length 10 yields columns 78 to 80.
  for (int c = column; c < column + length && c <= screenColumns; ++c) bytes += static_cast<char>(screen_.at(row, c).ch);
  return cp437ToUtf8(bytes);
}

std::string MemoryConsole::rowText(int row) const { return text(row, 1, screenColumns); }

std::string MemoryConsole::rowsText(int fromRow, int toRow) const {
  std::string out;
  for (int r = fromRow; r <= toRow; ++r) {
    std::string bytes;
    for (int c = 1; c <= screenColumns; ++c) bytes += static_cast<char>(screen_.at(r, c).ch);
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    out += cp437ToUtf8(bytes);
    if (r < toRow) out += '\n';
  }
  return out;
}

std::string MemoryConsole::screenText() const { return rowsText(1, screenRows); }

}  // namespace korven
