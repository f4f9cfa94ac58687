/*
 * Translates between the lines on the wire and the game's types, in both directions.
 * readPageMessage takes a page's line apart and gives nothing unless all of it fits; pageMessageOf
 * writes such lines for a program that holds game keys. wholeScreen and changedCells share
 * appendCell and cursorOf, so both spell cells and cursor alike. Game text in the JSON messages
 * goes from code page 437 to UTF-8 and then through jsonString. No state is kept here: the version
 * and the earlier screen come from the caller.
 */
#include "hosts/server/protocol.h"

#include <charconv>
#include <cstdio>

#include "common/cp437.h"

namespace korven::server {

namespace {

// Two digits at most, so the conversion cannot overflow. "07" passes as 7; "-1" parses but falls
// below `low`.
bool isNumber(std::string_view text, int low, int high, int& value) {
  if (text.empty() || text.size() > 2) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= low && value <= high;
}

// Whole UTF-8 without control characters (a key's name or character).
bool plainUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    // An invalid sequence returns before its length is used, so the loop always advances by a
    // whole valid character.
    const cp437::Utf8Char c = cp437::decodeUtf8(text, i);
    if (!c.valid || c.code < 32 || c.code == 127) return false;
    i += c.length;
  }
  return true;
}

// Adds three array entries: the character as a string, then both colours cut to 0..15.
void appendCell(std::string& out, const Cell& cell) {
  std::string ch(1, static_cast<char>(cell.ch));
  out += jsonString(cp437ToUtf8(ch));
  out += ',';
  out += std::to_string(cell.fg & 15);
  out += ',';
  out += std::to_string(cell.bg & 15);
}

std::string cursorOf(const ScreenBuffer& s) {
  return "\"cursor\":[" + std::to_string(s.row) + "," + std::to_string(s.column) + "," + (s.cursorVisible ? "1" : "0") +
         "]";
}

}  // namespace

std::optional<PageMessage> readPageMessage(std::string_view message) {
  if (message.size() > maxMessageSize || message.size() < 3 || message[1] != ' ') return std::nullopt;
  PageMessage m;
  // The size check above leaves at least one character here.
  const std::string_view rest = message.substr(2);
  if (message[0] == 'l') {
    m.kind = PageMessage::Kind::Language;
    if (rest == "de") m.language = Language::German;
    else if (rest == "en") m.language = Language::English;
    else return std::nullopt;
    return m;
  }
  if (message[0] != 'k') return std::nullopt;
  const std::size_t first = rest.find(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = rest.find(' ', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  int repeat = 0;
  if (!isNumber(rest.substr(0, first), 0, 31, m.modifiers) ||
      !isNumber(rest.substr(first + 1, second - first - 1), 0, 1, repeat))
    return std::nullopt;
  m.repeat = repeat == 1;
  // The key is all that follows the second space, so the space bar works: in "k 0 0" followed by
  // two spaces, the first one separates and the second is the key.
  m.key = std::string(rest.substr(second + 1));
  if (m.key.empty() || m.key.size() > 32 || !plainUtf8(m.key)) return std::nullopt;
  return m;
}

std::string jsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    // Bytes of multi-byte UTF-8 are 128 and up; as a signed char they would be negative and be
    // escaped as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 32) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string wholeScreen(const ScreenBuffer& screen, unsigned long version) {
  std::string out = "{\"t\":\"screen\",\"whole\":1,\"v\":" + std::to_string(version) + ",\"cells\":[";
  bool first = true;
  for (int r = 1; r <= screenRows; ++r)
    for (int c = 1; c <= screenColumns; ++c) {
      if (!first) out += ',';
      first = false;
      appendCell(out, screen.at(r, c));
    }
  return out + "]," + cursorOf(screen) + "}";
}

// Both screens equal still gives a valid message with an empty list, which carries the cursor and
// the version.
std::string changedCells(const ScreenBuffer& before, const ScreenBuffer& after, unsigned long version) {
  std::string out = "{\"t\":\"screen\",\"whole\":0,\"v\":" + std::to_string(version) + ",\"cells\":[";
  bool first = true;
  for (int r = 1; r <= screenRows; ++r)
    for (int c = 1; c <= screenColumns; ++c) {
      if (before.at(r, c) == after.at(r, c)) continue;
      if (!first) out += ',';
      first = false;
      // Rows and columns count from 1, the place from 0: at 80 columns, row 2, column 3 is 82. The
      // receiver divides by the same width to get them back.
      out += std::to_string((r - 1) * screenColumns + (c - 1));
      out += ',';
      appendCell(out, after.at(r, c));
    }
  return out + "]," + cursorOf(after) + "}";
}

// `mine` is the caller's decision and is only passed on; the kind travels as its enum number, so
// reordering that enum changes the protocol.
std::string waitMessage(const KeyOffer& offer, bool waiting, bool mine, const std::vector<std::string>& names) {
  std::string out = "{\"t\":\"wait\",\"waiting\":" + std::string(waiting ? "true" : "false") +
                    ",\"kind\":" + std::to_string(static_cast<int>(offer.kind)) +
                    ",\"keys\":" + jsonString(cp437ToUtf8(offer.keys)) +
                    ",\"enterToo\":" + (offer.enterToo ? "true" : "false") + ",\"whose\":" + std::to_string(offer.whose) +
                    ",\"mine\":" + (mine ? "true" : "false") + ",\"names\":[";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += ',';
    out += jsonString(cp437ToUtf8(names[i]));
  }
  return out + "]}";
}

}  // namespace korven::server

namespace korven::server {

std::optional<std::string> pageMessageOf(const Key& key) {
  if (key.none()) return std::nullopt;
  // The named control keys are tested before characters, as readPageMessage refuses control
  // characters as a key. The repeat field is 0 throughout.
  if (key.isControl(keys::enter)) return "k 0 0 Enter";
  if (key.isControl(keys::backspace)) return "k 0 0 Backspace";
  if (key.isControl(keys::escape)) return "k 0 0 Escape";
  if (key.isControl(9)) return "k 0 0 Tab";
  if (key.isCharacter()) return "k 0 0 " + cp437ToUtf8(std::string(1, key.character()));
  if (!key.isExtended()) return std::nullopt;
  static constexpr struct {
    int plain;
    const char* name;
  } named[] = {{keys::up, "ArrowUp"},     {keys::down, "ArrowDown"}, {keys::left, "ArrowLeft"},
               {keys::right, "ArrowRight"}, {keys::home, "Home"},      {keys::end, "End"},
               {keys::ins, "Insert"},      {keys::del, "Delete"},     {keys::pageUp, "PageUp"},
               {keys::pageDown, "PageDown"}};
  // Finds the key's row by its plain code, then compares the plain, Ctrl and Alt codes of that
  // row. Ctrl with the left arrow thus gives "k 2 0 ArrowLeft".
  for (const auto& n : named)
    for (const keys::ModifiedCodes& m : keys::modifiedCodes) {
      if (m.plain != n.plain) continue;
      if (key.isExtended(m.plain)) return std::string("k 0 0 ") + n.name;
      if (key.isExtended(m.ctrl)) return std::string("k 2 0 ") + n.name;
      if (key.isExtended(m.alt)) return std::string("k 4 0 ") + n.name;
    }
  // Function keys are matched without modifiers; any other extended key has no message.
  for (int f = 1; f <= 12; ++f)
    if (key.isExtended(keys::function(f))) return "k 0 0 F" + std::to_string(f);
  return std::nullopt;
}

}  // namespace korven::server
