#include "hosts/terminal/terminal_mapping.h"

#include <curses.h>

#include <cctype>
#include <string>

#include "common/cp437.h"

namespace korven::terminal {

Key keyFromCursesCode(int code, std::string_view name) {
  if (code >= KEY_F(1) && code <= KEY_F(12)) return Key::extended(keys::function(code - KEY_F0));
  switch (code) {
    // Shift with a cursor or editing key is that key, as are the keys with
    // other modifiers that curses knows by name.
    case KEY_UP: case KEY_SR: return Key::extended(keys::up);
    case KEY_DOWN: case KEY_SF: return Key::extended(keys::down);
    case KEY_LEFT: case KEY_SLEFT: return Key::extended(keys::left);
    case KEY_RIGHT: case KEY_SRIGHT: return Key::extended(keys::right);
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND:
    case KEY_SHOME: return Key::extended(keys::home);
    case KEY_END:
    case KEY_C1:
    case KEY_LL:
    case KEY_SELECT:
    case KEY_SEND: return Key::extended(keys::end);
    case KEY_IC: case KEY_SIC: return Key::extended(keys::ins);
    case KEY_DC: case KEY_SDC: return Key::extended(keys::del);
    case KEY_PPAGE: case KEY_A3: case KEY_SPREVIOUS: return Key::extended(keys::pageUp);
    case KEY_NPAGE: case KEY_C3: case KEY_SNEXT: return Key::extended(keys::pageDown);
    case KEY_BACKSPACE: return Key::control(keys::backspace);
    case KEY_ENTER: return Key::control(keys::enter);
    default: break;
  }
  const Key byName = keyFromCursesName(name);
  return byName.none() ? Key::extended(keys::other) : byName;
}

namespace {

// A key with the modifiers of an xterm modifier number (1 + 1 Shift + 2
// Alt + 4 Ctrl + 8 Meta). As on a PC keyboard Alt (and Meta) comes before
// Ctrl, and Shift with a grey cursor key is that key. Keys without codes of
// their own (the function keys, Enter) stay as they are.
Key withModifiers(Key key, int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  const bool alt = (bits & (2 | 8)) != 0;
  const bool ctrl = (bits & 4) != 0;
  for (const keys::ModifiedCodes& k : keys::modifiedCodes)
    if (key.isExtended(k.plain)) return Key::extended(keys::withModifiers(k.plain, ctrl, alt));
  return key;
}

// The key with Alt as well: a cursor or editing key, also one with Ctrl
// already, becomes its Alt code; any other key is just some key.
Key withAlt(Key key) {
  for (const keys::ModifiedCodes& k : keys::modifiedCodes)
    if (key.isExtended(k.plain) || key.isExtended(k.ctrl) || key.isExtended(k.alt))
      return Key::extended(k.alt);
  return Key::extended(keys::other);
}

}  // namespace

Key keyFromCursesName(std::string_view name) {
  struct Prefix {
    std::string_view name;
    int scan;
  };
  static constexpr Prefix prefixes[] = {{"kUP", keys::up},       {"kDN", keys::down},      {"kLFT", keys::left},
                                        {"kRIT", keys::right},   {"kHOM", keys::home},     {"kEND", keys::end},
                                        {"kIC", keys::ins},      {"kDC", keys::del},       {"kPRV", keys::pageUp},
                                        {"kNXT", keys::pageDown}};
  for (const auto& p : prefixes) {
    if (name.size() > p.name.size() && name.substr(0, p.name.size()) == p.name) {
      const std::string_view rest = name.substr(p.name.size());
      bool digits = !rest.empty() && rest.size() <= 2;
      int modifier = 0;
      for (char c : rest) {
        digits = digits && c >= '0' && c <= '9';
        modifier = modifier * 10 + (c - '0');
      }
      if (digits) return withModifiers(Key::extended(p.scan), modifier);
    }
  }
  return {};
}

namespace {

constexpr Key otherKey = Key::extended(keys::other);

// The key of a CSI or SS3 sequence by its final byte and first number,
// without its modifiers.
Key finalToKey(char final, int firstParam) {
  switch (final) {
    case 'A': return Key::extended(keys::up);
    case 'B': return Key::extended(keys::down);
    case 'C': return Key::extended(keys::right);
    case 'D': return Key::extended(keys::left);
    case 'H': return Key::extended(keys::home);
    case 'F': return Key::extended(keys::end);
    case 'M': return Key::control(keys::enter);  // keypad Enter
    case 'P': case 'Q': case 'R': case 'S': return Key::extended(keys::function(final - 'P' + 1));
    case '~':
      switch (firstParam) {
        case 1: case 7: return Key::extended(keys::home);
        case 4: case 8: return Key::extended(keys::end);
        case 2: return Key::extended(keys::ins);
        case 3: return Key::extended(keys::del);
        case 5: return Key::extended(keys::pageUp);
        case 6: return Key::extended(keys::pageDown);
        case 11: case 12: case 13: case 14: case 15: return Key::extended(keys::function(firstParam - 10));
        case 17: case 18: case 19: case 20: case 21: return Key::extended(keys::function(firstParam - 11));
        case 23: case 24: return Key::extended(keys::function(firstParam - 12));
        default: return otherKey;
      }
    default: return otherKey;
  }
}

// A CSI or SS3 sequence from b[start] on: parameter bytes, intermediate
// bytes, one final byte. The second number holds the modifiers (ESC [ 1 ; 5
// D is Ctrl+Left); in an SS3 sequence (ESC O 5 D) the only one does.
DecodedKey decodeSequence(std::string_view b, size_t start, bool final, bool ss3) {
  int params[2] = {0, 0};
  int param = 0;
  for (size_t i = start; i < b.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    if (c >= '0' && c <= '9') {
      if (param < 2 && params[param] < 1000) params[param] = params[param] * 10 + (c - '0');
    } else if (c == ';' || c == ':') {
      ++param;
    } else if (c >= 0x40 && c <= 0x7E) {
      const int modifier = ss3 ? params[0] : params[1];
      return {withModifiers(finalToKey(static_cast<char>(c), ss3 ? 0 : params[0]), modifier), i + 1};
    } else if (c < 0x20 || c > 0x7E) {
      return {otherKey, i};  // broken off; the byte that broke it is a key of its own
    }
    if (i > 16) return {otherKey, i + 1};
  }
  return final ? DecodedKey{otherKey, b.size()} : DecodedKey{};
}

// afterEscape: this Escape follows another one, which is then its Alt.
DecodedKey decodeEscape(std::string_view b, bool final, bool afterEscape) {
  const DecodedKey lone{Key::control(keys::escape), 1};
  if (b.size() == 1) return final ? lone : DecodedKey{};
  if (b[1] == 'O') {  // SS3: ESC O letter
    if (b.size() < 3) return final ? DecodedKey{otherKey, 2} : DecodedKey{};  // else Alt+O
    return decodeSequence(b, 2, final, true);
  }
  if (b[1] == '[') {
    // The Linux console's F1..F5: ESC [ [ A..E.
    if (b.size() >= 3 && b[2] == '[') {
      if (b.size() < 4) return final ? DecodedKey{otherKey, 3} : DecodedKey{};
      const char f = b[3];
      return {f >= 'A' && f <= 'E' ? Key::extended(keys::function(f - 'A' + 1)) : otherKey, 4};
    }
    return decodeSequence(b, 2, final, false);
  }
  if (afterEscape) return lone;
  // Escape and another key that arrive together are Alt with that key.
  const DecodedKey rest = b[1] == 0x1B ? decodeEscape(b.substr(1), final, true) : decodeBytes(b.substr(1), final);
  if (rest.consumed == 0) return {};
  return {withAlt(rest.key), 1 + rest.consumed};
}

}  // namespace

DecodedKey decodeBytes(std::string_view b, bool final) {
  if (b.empty()) return {};
  const unsigned char c = static_cast<unsigned char>(b[0]);
  if (c == 0x1B) return decodeEscape(b, final, false);
  if (c == 127 || c == 8) return {Key::control(keys::backspace), 1};
  if (c == '\r' || c == '\n') return {Key::control(keys::enter), 1};
  if (c == 0) return {otherKey, 1};  // Ctrl+Space; a key whose first byte is 0 is extended
  if (c < 0x80) return {Key::ofByte(c), 1};
  int extra = 0;
  char32_t cp = 0;
  if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
  if (extra > 0) {
    size_t i = 1;
    for (; i <= static_cast<size_t>(extra) && i < b.size(); ++i) {
      const unsigned char cc = static_cast<unsigned char>(b[i]);
      if ((cc & 0xC0) != 0x80) break;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (i == static_cast<size_t>(extra) + 1) return {Key::typed(cp), i};
    if (i == b.size() && !final) return {};  // the rest of the character is still coming
  }
  // Not UTF-8: a Latin-1 terminal sends ä as one byte.
  return {Key::typed(c), 1};
}

ColourMode chooseColourMode(bool hasColours, int colours, int colourPairs) {
  if (!hasColours || colours < 8 || colourPairs < 64) return ColourMode::Mono;
  if (colours >= 16 && colourPairs >= 129) return ColourMode::Sixteen;
  return ColourMode::Eight;
}

int cursesBasicColour(int dosColour) {
  static constexpr int map[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return map[dosColour & 7];
}

CursesStyle styleFor(int dosFg, int dosBg, ColourMode mode) {
  dosFg &= 15;
  dosBg &= 7;
  CursesStyle s;
  s.bg = cursesBasicColour(dosBg);
  switch (mode) {
    case ColourMode::Sixteen:
      s.fg = cursesBasicColour(dosFg) + (dosFg & 8);
      s.pair = 1 + dosBg * 16 + dosFg;
      break;
    case ColourMode::Eight: {
      s.fg = cursesBasicColour(dosFg);
      s.bold = dosFg >= 8;
      // Pair 0 cannot be set; it is light grey on black, the game's normal
      // text, so that combination takes it and black on black takes pair 7.
      const int index = dosBg * 8 + (dosFg & 7);
      s.pair = index == 7 ? 0 : index == 0 ? 7 : index;
      break;
    }
    case ColourMode::Mono:
      s.fg = COLOR_WHITE;
      s.bg = COLOR_BLACK;
      s.bold = dosFg >= 8;
      s.reverse = dosBg != 0;
      break;
  }
  return s;
}

Line lineFallback(unsigned char b) {
  switch (b) {
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return Line::UpperLeft;
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return Line::UpperRight;
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return Line::LowerLeft;
    case 0xD9: case 0xBC: case 0xBE: case 0xBD: return Line::LowerRight;
    case 0xC4: case 0xCD: return Line::Horizontal;
    case 0xB3: case 0xBA: return Line::Vertical;
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return Line::TeeRight;
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return Line::TeeLeft;
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return Line::TeeDown;
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return Line::TeeUp;
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return Line::Cross;
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return Line::Block;
    case 0xB0: return Line::Board;
    case 0xB1: case 0xB2: return Line::Checker;
    case 0xF9: case 0xFA: case 0x07: return Line::Bullet;
    case 0xF8: return Line::Degree;
    case 0xF1: return Line::PlusMinus;
    case 0x04: return Line::Diamond;
    default: return Line::None;
  }
}

char asciiFallback(unsigned char b) {
  switch (b) {
    case 0x84: return 'a';
    case 0x94: return 'o';
    case 0x81: return 'u';
    case 0x8E: return 'A';
    case 0x99: return 'O';
    case 0x9A: return 'U';
    case 0xE1: return 's';
    default: break;
  }
  if (b >= 0x20 && b < 0x7F) return static_cast<char>(b);
  if (b == 0 || b == 0xFF) return ' ';
  static constexpr std::string_view accented =  // 0x80..0xA5 without their accents
      "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounN";
  if (b >= 0x80 && b <= 0xA5) return accented[b - 0x80];
  switch (lineFallback(b)) {
    case Line::Horizontal: return b == 0xCD ? '=' : '-';
    case Line::Vertical: return '|';
    case Line::None: return '?';
    case Line::Block: case Line::Board: case Line::Checker: return '#';
    case Line::Bullet: return '.';
    case Line::Degree: return 'o';
    case Line::PlusMinus: return '+';
    case Line::Diamond: return '*';
    default: return '+';
  }
}

FallbackCell fallbackCell(unsigned char b, bool useLines, const LocaleHas& localeHas) {
  if ((b >= 0x20 && b < 0x7F) || b == 0 || b == 0xFF) return {static_cast<char32_t>(asciiFallback(b)), Line::None};
  const char32_t u = cp437ToUnicode(b);
  if (localeHas && localeHas(u)) return {u, Line::None};
  const Line line = useLines ? lineFallback(b) : Line::None;
  if (line != Line::None) return {U' ', line};
  return {static_cast<char32_t>(asciiFallback(b)), Line::None};
}

bool environmentNamesUtf8(std::string_view lcAll, std::string_view lcCtype, std::string_view lang) {
  for (std::string_view name : {lcAll, lcCtype, lang}) {
    if (name.empty()) continue;
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    std::string codeset;
    for (char c : name.substr(dot + 1, name.find('@', dot) - dot - 1))
      if (c != '-') codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return codeset == "utf8";
  }
  return false;
}

Placement placeScreen(int lines, int columns) {
  Placement p;
  if (columns < screenColumns || lines < screenRows - 1) return p;
  p.fits = true;
  p.rows = lines >= screenRows ? screenRows : screenRows - 1;
  p.top = (lines - p.rows) / 2;
  p.left = (columns - screenColumns) / 2;
  return p;
}

}  // namespace korven::terminal
