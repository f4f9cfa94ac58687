#include "hosts/terminal/terminal_mapping.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "common/cp437.h"

namespace korven::terminal {
namespace {

using keys::extended;
using keys::plain;

TEST(TerminalKeys, CursesCodesBecomeTheKeyModel) {
  const std::string other = extended(keys::other);
  const struct {
    int code;
    std::string key;
  } cases[] = {
      {KEY_UP, extended(72)},    {KEY_DOWN, extended(80)}, {KEY_LEFT, extended(75)}, {KEY_RIGHT, extended(77)},
      {KEY_HOME, extended(71)},  {KEY_END, extended(79)},  {KEY_IC, extended(82)},   {KEY_DC, extended(83)},
      {KEY_A1, extended(71)},    {KEY_C1, extended(79)},   {KEY_FIND, extended(71)}, {KEY_SELECT, extended(79)},
      {KEY_BACKSPACE, plain(8)}, {KEY_ENTER, plain(13)},
      // Keys the game never asks for still end a wait for any key.
      {KEY_F(1), extended(59)},  {KEY_F(10), extended(68)}, {KEY_F(11), extended(133)}, {KEY_F(12), extended(134)},
      {KEY_PPAGE, extended(73)}, {KEY_NPAGE, extended(81)}, {KEY_A3, extended(73)},   {KEY_C3, extended(81)},
      {KEY_F(13), other},        {KEY_BTAB, other},         {KEY_B2, other},          {KEY_PRINT, other},
      // Shift with a cursor or editing key is that key.
      {KEY_SLEFT, extended(75)}, {KEY_SRIGHT, extended(77)}, {KEY_SR, extended(72)},   {KEY_SF, extended(80)},
      {KEY_SHOME, extended(71)}, {KEY_SEND, extended(79)},  {KEY_SIC, extended(82)},  {KEY_SDC, extended(83)},
      {KEY_SPREVIOUS, extended(73)}, {KEY_SNEXT, extended(81)},
  };
  for (const auto& c : cases) EXPECT_EQ(keyFromCursesCode(c.code, ""), Key(c.key)) << keyname(c.code);
  // Codes beyond curses' own list are the terminal's extra keys, known by name.
  EXPECT_EQ(keyFromCursesCode(KEY_MAX + 20, "kUP5"), Key(extended(keys::ctrlUp)));
  EXPECT_EQ(keyFromCursesCode(KEY_MAX + 21, "kNXT3"), Key(extended(keys::altPageDown)));
  EXPECT_EQ(keyFromCursesCode(KEY_MAX + 22, "kxIN"), Key(other));
  EXPECT_EQ(keyFromCursesCode(KEY_MAX + 23, ""), Key(other));
}

// The digit is the modifier as xterm numbers it (2 Shift, 3 Alt, 5 Ctrl,
// 6 Shift+Ctrl, 7 Alt+Ctrl, 9 Meta): Ctrl and Alt give the PC's scan codes
// of their own, Alt before Ctrl as on a PC; Shift leaves the plain key.
TEST(TerminalKeys, ModifiedCursorKeysByName) {
  const struct {
    const char* name;
    std::string key;
  } cases[] = {
      {"kUP5", extended(keys::ctrlUp)},        {"kDN3", extended(keys::altDown)},
      {"kLFT5", extended(keys::ctrlLeft)},     {"kRIT5", extended(keys::ctrlRight)},
      {"kLFT3", extended(keys::altLeft)},      {"kRIT3", extended(keys::altRight)},
      {"kHOM5", extended(keys::ctrlHome)},     {"kEND5", extended(keys::ctrlEnd)},
      {"kHOM3", extended(keys::altHome)},      {"kEND3", extended(keys::altEnd)},
      {"kDC5", extended(keys::ctrlDel)},       {"kIC5", extended(keys::ctrlIns)},
      {"kDC3", extended(keys::altDel)},        {"kIC3", extended(keys::altIns)},
      {"kPRV5", extended(keys::ctrlPageUp)},   {"kNXT5", extended(keys::ctrlPageDown)},
      {"kPRV3", extended(keys::altPageUp)},    {"kDN5", extended(keys::ctrlDown)},
      {"kUP3", extended(keys::altUp)},         {"kRIT6", extended(keys::ctrlRight)},
      {"kRIT7", extended(keys::altRight)},     {"kLFT9", extended(keys::altLeft)},
      {"kRIT2", extended(keys::right)},        {"kNXT2", extended(keys::pageDown)},
      {"kUP4", extended(keys::altUp)},
      {"kUP", ""},                             {"kUPx", ""},
      {"KEY_F(1)", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(keyFromCursesName(c.name), Key(c.key)) << c.name;
}

TEST(TerminalKeys, BytesDecodeToOneKeyEach) {
  const struct {
    std::string bytes;
    std::string key;
    size_t consumed;
  } cases[] = {
      {"K", "K", 1},
      {"k", "k", 1},
      {"\r", plain(13), 1},
      {"\n", plain(13), 1},
      {"\x7f", plain(8), 1},  // Backspace as most terminals send it
      {"\x08", plain(8), 1},
      {"\t", "\t", 1},
      {"\xC3\xA4", "\x84", 2},  // ä in UTF-8
      {"\xC3\x96", "\x99", 2},  // Ö
      {"\xC3\x9F", "\xE1", 2},  // ß
      {"\xC3\xBCx", "\x81", 2}, // ü, the x is the next key
      {"\xE2\x82\xAC", extended(keys::other), 3},  // € has no code page 437 byte: some key
      {std::string(1, '\0'), extended(keys::other), 1},  // Ctrl+Space
      {"\x80", extended(keys::other), 1},  // neither UTF-8 nor a Latin-1 character
      {"\xE4x", "\x84", 1},     // ä from a Latin-1 terminal
      {"\x1b[A", extended(72), 3},
      {"\x1b[B", extended(80), 3},
      {"\x1b[C", extended(77), 3},
      {"\x1b[D", extended(75), 3},
      {"\x1bOA", extended(72), 3},
      {"\x1bOH", extended(71), 3},
      {"\x1b[F", extended(79), 3},
      {"\x1b[1~", extended(71), 4},
      {"\x1b[7~", extended(71), 4},
      {"\x1b[4~", extended(79), 4},
      {"\x1b[2~", extended(82), 4},
      {"\x1b[3~", extended(83), 4},
      {"\x1b[1;5C", extended(keys::ctrlRight), 6},  // Ctrl, Alt and Meta give keys of their own
      {"\x1b[1;5D", extended(keys::ctrlLeft), 6},
      {"\x1b[1;3D", extended(keys::altLeft), 6},
      {"\x1b[1;7C", extended(keys::altRight), 6},
      {"\x1b[1;9B", extended(keys::altDown), 6},
      {"\x1b[1;5H", extended(keys::ctrlHome), 6},
      {"\x1b[1;3F", extended(keys::altEnd), 6},
      {"\x1b[2;5~", extended(keys::ctrlIns), 6},
      {"\x1b[3;3~", extended(keys::altDel), 6},
      {"\x1b[6;3~", extended(keys::altPageDown), 6},
      {"\x1bO5A", extended(keys::ctrlUp), 4},    // the modifier in an SS3 sequence
      {"\x1b[1;2A", extended(72), 6},             // Shift leaves the plain key
      {"\x1b[3;2~", extended(83), 6},
      {"\x1b[5~", extended(73), 4},   // Page Up
      {"\x1b[6~", extended(81), 4},   // Page Down
      {"\x1b[5;5~", extended(keys::ctrlPageUp), 6},
      {"\x1b[5;2~", extended(73), 6},
      {"\x1bOP", extended(59), 3},    // F1..F4
      {"\x1bOS", extended(62), 3},
      {"\x1b[1;2P", extended(59), 6},
      {"\x1b[11~", extended(59), 5},  // F1..F5 of older terminals
      {"\x1b[[A", extended(59), 4},   // F1..F5 of the Linux console
      {"\x1b[[E", extended(63), 4},
      {"\x1b[15~", extended(63), 5},  // F5
      {"\x1b[17~", extended(64), 5},  // F6
      {"\x1b[21~", extended(68), 5},  // F10
      {"\x1b[23~", extended(133), 5}, // F11
      {"\x1b[24;2~", extended(134), 7},
      {"\x1b[Z", extended(keys::other), 3},      // Shift+Tab
      {"\x1b[25~", extended(keys::other), 5},    // F13
      {"\x1b[1 q", extended(keys::other), 5},    // an intermediate byte
      {"\x1bOq", extended(keys::other), 3},      // keypad in application mode
      {"\x1b[\x01", extended(keys::other), 2},  // broken off: the byte after is a key of its own
  };
  for (const auto& c : cases) {
    const DecodedKey d = decodeBytes(c.bytes, false);
    EXPECT_EQ(d.key, Key(c.key)) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.consumed, c.consumed) << testing::PrintToString(c.bytes);
  }
}

TEST(TerminalKeys, UnfinishedSequencesWaitUnlessFinal) {
  for (const std::string bytes : {"\x1b", "\x1b[", "\x1b[1;", "\x1bO", "\xC3", "\xE2\x82"}) {
    EXPECT_EQ(decodeBytes(bytes, false).consumed, 0u) << testing::PrintToString(bytes);
    EXPECT_GT(decodeBytes(bytes, true).consumed, 0u) << testing::PrintToString(bytes);
  }
  EXPECT_EQ(decodeBytes("\x1b", true).key, Key(plain(keys::escape)));  // a lone Escape arrives
  EXPECT_EQ(decodeBytes("\xE4", true).key, Key("\x84"));  // no more bytes came: Latin-1 ä
  EXPECT_EQ(decodeBytes("\xC3", true).key, Key(extended(keys::other)));  // Latin-1 Ã has no code page 437 byte
  EXPECT_EQ(decodeBytes("\x1b[1;", true).key, Key(extended(keys::other)));
}

// Code page 437 shows glyphs at the control codes (♪ at 13, ◘ at 8, ← at
// 27); typed, such a character is no Enter, Backspace or Escape.
TEST(TerminalKeys, CharactersWhoseGlyphSitsAtAControlCodeAreNoControlKeys) {
  for (int b = 1; b < 256; ++b) {
    if (b >= 32 && b != 127) continue;
    const std::string utf8 = cp437ToUtf8(std::string(1, static_cast<char>(b)));
    const DecodedKey d = decodeBytes(utf8, false);
    EXPECT_EQ(d.key, Key(extended(keys::other))) << utf8 << " (" << b << ")";
    EXPECT_EQ(d.consumed, utf8.size()) << utf8;
  }
  EXPECT_EQ(decodeBytes("\xA7", true).key, Key(extended(keys::other)));  // § from a Latin-1 terminal
  EXPECT_EQ(decodeBytes("\xB6", true).key, Key(extended(keys::other)));  // ¶
  EXPECT_EQ(decodeBytes("\r", false).key, Key(plain(keys::enter)));        // the real keys stay
  EXPECT_EQ(decodeBytes("\x08", false).key, Key(plain(keys::backspace)));
  EXPECT_EQ(decodeBytes("\x1b", true).key, Key(plain(keys::escape)));
}

// Alt with a key arrives as Escape followed by that key; when both come
// together they are one key, which fields and menus ignore.
TEST(TerminalKeys, EscapeWithAnotherKeyIsOneAltKey) {
  const std::string alt = extended(keys::other);
  const struct {
    std::string bytes;
    bool final;
    std::string key;
    size_t consumed;
  } cases[] = {
      {"\x1bx", false, alt, 2},           // Alt+x
      {"\x1bxy", false, alt, 2},          // the y is the next key
      {"\x1bX", true, alt, 2},
      {"\x1b\xC3\xA4", false, alt, 3},    // Alt+ä
      {"\x1b\xC3", false, "", 0},         // the rest of the ä is still coming
      {"\x1b\r", false, alt, 2},          // Alt+Enter
      {"\x1bO", true, alt, 2},            // Alt+O, no sequence follows
      {"\x1b[", true, alt, 2},            // Alt+[
      {"\x1b\x1b", true, alt, 2},         // Alt+Escape
      {"\x1b\x1b", false, "", 0},         // maybe a sequence follows
      {"\x1b\x1b[A", false, extended(keys::altUp), 4},  // Alt+Up from terminals that put Escape before the key
      {"\x1b\x1b[1;5D", false, extended(keys::altLeft), 7},
      {"\x1b\x1b[24~", false, alt, 6},   // Alt with F12
      {"\x1b\x1b\x1b", false, alt, 2},    // Escapes held down: two at a time, however many
      {"\x1b", true, plain(keys::escape), 1},
  };
  for (const auto& c : cases) {
    const DecodedKey d = decodeBytes(c.bytes, c.final);
    EXPECT_EQ(d.key, Key(c.key)) << testing::PrintToString(c.bytes) << (c.final ? " final" : "");
    EXPECT_EQ(d.consumed, c.consumed) << testing::PrintToString(c.bytes) << (c.final ? " final" : "");
  }
}

// Whatever the terminal sends, each decoding step yields a key and uses
// at least one byte once no more bytes are coming.
TEST(TerminalKeys, AnyBytesDecodeToKeys) {
  std::mt19937 rng(7);
  const std::string likely = "\x1b[O;~12345ABCDPx\r\x7f\xC3\xA4\xE2\x80";
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(1 + rng() % 12, ' ');
    for (char& c : bytes) c = rng() % 2 ? likely[rng() % likely.size()] : static_cast<char>(rng() % 256);
    for (std::string_view rest = bytes; !rest.empty();) {
      const DecodedKey waiting = decodeBytes(rest, false);
      EXPECT_TRUE(waiting.consumed == 0 || !waiting.key.none()) << testing::PrintToString(bytes);
      const DecodedKey d = decodeBytes(rest, true);
      ASSERT_GT(d.consumed, 0u) << testing::PrintToString(bytes);
      ASSERT_LE(d.consumed, rest.size()) << testing::PrintToString(bytes);
      EXPECT_FALSE(d.key.none()) << testing::PrintToString(bytes);
      rest.remove_prefix(d.consumed);
    }
  }
}

TEST(TerminalColours, DosOrderToCursesOrder) {
  const int expected[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                           COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  for (int dos = 0; dos < 8; ++dos) EXPECT_EQ(cursesBasicColour(dos), expected[dos]) << dos;
  EXPECT_EQ(cursesBasicColour(1), 4);  // DOS blue is curses 4
  EXPECT_EQ(cursesBasicColour(4), 1);  // DOS red is curses 1
}

TEST(TerminalColours, ModeFollowsWhatTheTerminalReports) {
  EXPECT_EQ(chooseColourMode(true, 256, 65536), ColourMode::Sixteen);
  EXPECT_EQ(chooseColourMode(true, 16, 256), ColourMode::Sixteen);
  EXPECT_EQ(chooseColourMode(true, 8, 64), ColourMode::Eight);      // xterm, screen, linux
  EXPECT_EQ(chooseColourMode(true, 256, 64), ColourMode::Eight);    // too few pairs for 16 x 8
  EXPECT_EQ(chooseColourMode(false, 0, 0), ColourMode::Mono);
  EXPECT_EQ(chooseColourMode(true, 8, 8), ColourMode::Mono);
}

TEST(TerminalColours, SixteenColoursUseDistinctPairsAndBrightColours) {
  std::set<int> pairs;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg) {
      const CursesStyle s = styleFor(fg, bg, ColourMode::Sixteen);
      EXPECT_GE(s.pair, 1);
      EXPECT_LE(s.pair, 128);
      EXPECT_EQ(s.fg, cursesBasicColour(fg & 7) + (fg & 8));
      EXPECT_EQ(s.bg, cursesBasicColour(bg));
      EXPECT_FALSE(s.bold);
      pairs.insert(s.pair);
    }
  EXPECT_EQ(pairs.size(), 128u);
  const CursesStyle yellowOnBlue = styleFor(14, 1, ColourMode::Sixteen);
  EXPECT_EQ(yellowOnBlue.fg, COLOR_YELLOW + 8);
  EXPECT_EQ(yellowOnBlue.bg, COLOR_BLUE);
}

TEST(TerminalColours, EightColoursShowBrightAsBoldWithin64Pairs) {
  std::map<int, std::pair<int, int>> pairs;  // pair -> curses colours
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg) {
      const CursesStyle s = styleFor(fg, bg, ColourMode::Eight);
      EXPECT_GE(s.pair, 0);
      EXPECT_LE(s.pair, 63);
      EXPECT_EQ(s.bold, fg >= 8);
      EXPECT_EQ(s.fg, cursesBasicColour(fg));
      EXPECT_EQ(s.bg, cursesBasicColour(bg));
      auto [it, fresh] = pairs.emplace(s.pair, std::pair{s.fg, s.bg});
      EXPECT_EQ(it->second, (std::pair{s.fg, s.bg})) << "one pair, two colour settings";
      (void)fresh;
    }
  EXPECT_EQ(pairs.size(), 64u);
  // Pair 0 is fixed by curses as white on black: only light grey on black may use it.
  EXPECT_EQ(styleFor(7, 0, ColourMode::Eight).pair, 0);
  EXPECT_EQ(styleFor(15, 0, ColourMode::Eight).pair, 0);
  EXPECT_NE(styleFor(0, 0, ColourMode::Eight).pair, 0);
}

TEST(TerminalColours, MonoUsesReverseAndBold) {
  EXPECT_FALSE(styleFor(7, 0, ColourMode::Mono).reverse);
  EXPECT_TRUE(styleFor(0, 7, ColourMode::Mono).reverse);
  EXPECT_TRUE(styleFor(14, 1, ColourMode::Mono).bold);
  EXPECT_EQ(styleFor(14, 1, ColourMode::Mono).pair, 0);
}

// The character sets of the two kinds of terminal without UTF-8.
bool asciiHas(char32_t) { return false; }
bool latin1Has(char32_t c) { return c >= 0xA0 && c <= 0xFF; }

TEST(TerminalCharacters, OneCellPerByteWithoutUtf8) {
  const struct {
    unsigned char byte;
    char32_t ascii;    // a terminal with ASCII only
    char32_t latin1;   // an ISO 8859-1 terminal
    Line line;         // where curses' line drawing is used instead
  } cases[] = {
      {0x84, U'a', U'ä', Line::None}, {0x94, U'o', U'ö', Line::None}, {0x81, U'u', U'ü', Line::None},
      {0x8E, U'A', U'Ä', Line::None}, {0x99, U'O', U'Ö', Line::None}, {0x9A, U'U', U'Ü', Line::None},
      {0xE1, U's', U'ß', Line::None}, {0x82, U'e', U'é', Line::None}, {'K', U'K', U'K', Line::None},
      {0x00, U' ', U' ', Line::None}, {0xFF, U' ', U' ', Line::None}, {0x15, U'?', U'§', Line::None},
      {0x01, U'?', U'?', Line::None}, {0xF8, U'o', U'°', Line::Degree}, {0xE0, U'?', U'?', Line::None},
      {0xDA, U'+', U'+', Line::UpperLeft},  {0xBF, U'+', U'+', Line::UpperRight},
      {0xC0, U'+', U'+', Line::LowerLeft},  {0xD9, U'+', U'+', Line::LowerRight},
      {0xC4, U'-', U'-', Line::Horizontal}, {0xCD, U'=', U'=', Line::Horizontal},
      {0xB3, U'|', U'|', Line::Vertical},   {0xBA, U'|', U'|', Line::Vertical},
      {0xDB, U'#', U'#', Line::Block},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.byte));
    EXPECT_EQ(fallbackCell(c.byte, false, asciiHas).ch, c.ascii);
    EXPECT_EQ(fallbackCell(c.byte, false, latin1Has).ch, c.latin1);
    EXPECT_EQ(lineFallback(c.byte), c.line);
    // The character set's own character comes before curses' lines.
    const FallbackCell withLines = fallbackCell(c.byte, true, latin1Has);
    EXPECT_EQ(withLines.line, latin1Has(cp437ToUnicode(c.byte)) ? Line::None : c.line);
  }
  // Nothing a file holds may come out as a control character.
  for (int b = 0; b < 256; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    EXPECT_GE(asciiFallback(byte), 0x20) << b;
    EXPECT_LT(asciiFallback(byte), 0x7F) << b;
    for (const LocaleHas& has : {LocaleHas(asciiHas), LocaleHas(latin1Has)}) {
      const char32_t ch = fallbackCell(byte, false, has).ch;
      EXPECT_TRUE((ch >= 0x20 && ch < 0x7F) || ch >= 0xA0) << b;
    }
  }
}

std::array<Cell, screenColumns> rowOf(std::string_view utf8) {
  std::array<Cell, screenColumns> row{};
  const std::string bytes = utf8ToCp437(utf8);
  for (size_t i = 0; i < bytes.size() && i < row.size(); ++i) row[i].ch = static_cast<unsigned char>(bytes[i]);
  return row;
}

std::u32string shownRow(const std::array<Cell, screenColumns>& row, const LocaleHas& has) {
  std::u32string s;
  for (const Cell& c : row) s += fallbackCell(c.ch, false, has).ch;
  while (!s.empty() && s.back() == U' ') s.pop_back();
  return s;
}

TEST(TerminalCharacters, EveryCellKeepsItsColumnWithoutUtf8) {
  const auto row = rowOf("\xE2\x94\x82   Pferderennsport für vier        \xE2\x94\x82 SCHÖNHEITXI 3I");
  EXPECT_EQ(shownRow(row, asciiHas), U"|   Pferderennsport fur vier        | SCHONHEITXI 3I");
  EXPECT_EQ(shownRow(row, latin1Has), U"|   Pferderennsport für vier        | SCHÖNHEITXI 3I");
}

TEST(TerminalCharacters, TheEnvironmentNamesUtf8ByTheFirstLocaleVariableSet) {
  const struct {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {"", "", "en_US.UTF-8", true},
      {"", "", "de_DE.utf8", true},
      {"", "", "de_DE.UTF-8@euro", true},
      {"", "", "C.UTF-8", true},
      {"", "", "de_DE.ISO-8859-1", false},
      {"", "", "de_DE", false},
      {"", "", "C", false},
      {"", "", "", false},
      {"C", "", "en_US.UTF-8", false},  // LC_ALL wins
      {"", "POSIX", "en_US.UTF-8", false},
      {"", "de_DE.UTF-8", "C", true},
      {"en_GB.UTF-8", "C", "C", true},
      {"", "", "de_DE.UTF-16", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll) + " | " + c.lcCtype + " | " + c.lang);
    EXPECT_EQ(environmentNamesUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8);
  }
}

TEST(TerminalLayout, CentredFromRowOneOrTooSmall) {
  const struct {
    int lines, columns;
    Placement expected;
  } cases[] = {
      {25, 80, {true, 0, 0, 25}},   {24, 80, {true, 0, 0, 24}},  {50, 200, {true, 12, 60, 25}},
      {26, 81, {true, 0, 0, 25}},   {24, 120, {true, 0, 20, 24}}, {23, 80, {false, 0, 0, 0}},
      {25, 79, {false, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Placement p = placeScreen(c.lines, c.columns);
    EXPECT_EQ(p.fits, c.expected.fits) << c.lines << "x" << c.columns;
    EXPECT_EQ(p.top, c.expected.top) << c.lines << "x" << c.columns;
    EXPECT_EQ(p.left, c.expected.left) << c.lines << "x" << c.columns;
    EXPECT_EQ(p.rows, c.expected.rows) << c.lines << "x" << c.columns;
  }
}

}  // namespace
}  // namespace korven::terminal
