// The small pure translations between the game and a curses terminal: what
// the terminal sends into the game's key model, the DOS colours into curses
// colours and attributes, and code page 437 into what a terminal without
// UTF-8 can still show. Kept apart from the terminal itself so they can be
// tested without one.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"

namespace korven::terminal {

// --- keys

// Every key is a key: a wait for any key ends on it, while menus and fields
// ignore the extended keys they do not use. Keys the game never asks for
// get their own scan code where the key model has one (F1..F12, Page Up and
// Down), any other keys::other.

// A curses function-key code (KEY_UP, KEY_F(5), ...) in the key model;
// codes beyond curses' own list (the terminal's extra keys) by their
// terminfo name.
Key keyFromCursesCode(int code, std::string_view name);
// Keys that curses only knows by their terminfo name (modified cursor keys
// such as "kUP5"); no key when unknown.
Key keyFromCursesName(std::string_view name);

struct DecodedKey {
  Key key;                // no key while more bytes are needed
  size_t consumed = 0;    // bytes used; 0 = more bytes are needed
};
// Decodes the first key from raw bytes (0..255) the terminal sent: Enter as
// CR or LF, Backspace as 8 or 127, UTF-8 characters as their code page 437
// byte (bytes that are no UTF-8 are read as Latin-1; characters whose glyph
// sits at a control code are keys::other), escape sequences of
// the keys that curses did not recognise, a lone Escape, and Escape with
// another key as one Alt key (keys::other). With final set, an unfinished
// sequence is decoded as far as it goes instead of waiting for more.
DecodedKey decodeBytes(std::string_view bytes, bool final);

// --- colours

enum class ColourMode { Mono, Eight, Sixteen };
ColourMode chooseColourMode(bool hasColours, int colours, int colourPairs);

// DOS order (1 blue, 4 red) to curses order (1 red, 4 blue) of the eight
// basic colours.
int cursesBasicColour(int dosColour);

struct CursesStyle {
  int pair = 0;     // colour pair number
  int fg = 0;       // curses colour of the pair
  int bg = 0;
  bool bold = false;
  bool reverse = false;
};
// How a DOS colour setting is shown. Sixteen: pairs 1..128 with the bright
// colours 8..15. Eight: bright as bold within pairs 0..63, pair 0 being the
// terminal's fixed light grey on black. Mono: reverse for a coloured
// background, bold for bright text.
CursesStyle styleFor(int dosFg, int dosBg, ColourMode mode);

// --- characters without UTF-8

// Curses' line-drawing characters a code page 437 byte can fall back to.
enum class Line {
  None, UpperLeft, UpperRight, LowerLeft, LowerRight, Horizontal, Vertical,
  TeeRight, TeeLeft, TeeDown, TeeUp, Cross, Block, Board, Checker, Bullet, Degree, PlusMinus, Diamond
};
Line lineFallback(unsigned char cp437);
// One ASCII character for a code page 437 byte: umlauts and accented
// letters without their accent (ä a, ß s), box drawing as + - | =.
char asciiFallback(unsigned char cp437);

// Whether the terminal's character set can show a Unicode character in one
// cell.
using LocaleHas = std::function<bool(char32_t)>;

struct FallbackCell {
  char32_t ch = U' ';      // shown unless line is set
  Line line = Line::None;
};
// How a terminal without UTF-8 shows a code page 437 byte: always in one
// cell, so that frames and columns stay in place. The character set's own
// character where it has one (ISO 8859-1 has ä ö ü Ä Ö Ü ß), else a
// line-drawing character (with useLines), else one ASCII character.
FallbackCell fallbackCell(unsigned char cp437, bool useLines, const LocaleHas& localeHas);

// True when the environment names UTF-8 as the terminal's character set:
// the first of LC_ALL, LC_CTYPE and LANG that is set decides by its codeset
// ("de_DE.UTF-8", "en_US.utf8"), whether that locale is installed or not.
bool environmentNamesUtf8(std::string_view lcAll, std::string_view lcCtype, std::string_view lang);

// --- layout

struct Placement {
  bool fits = false;  // false: the window is too small for the game
  int top = 0;        // terminal row of screen row 1 (0-based)
  int left = 0;       // terminal column of screen column 1 (0-based)
  int rows = 0;       // screen rows shown: 25, or 24 in a window of 24 lines
};
// 80 x 25 centred; a window of 24 lines shows rows 1..24 (no screen uses
// row 25 for anything that matters); smaller windows do not fit.
Placement placeScreen(int lines, int columns);

}  // namespace korven::terminal
