// Code page 437, the character set of every screen and file of the game.
// Unicode appears only at the terminal's edge and in the source: a screen
// text is written as the player reads it, "Möchten Sie"_cp437 or U'┌'_cp437,
// and the compiler turns it into its code page 437 bytes. A character that
// code page 437 lacks stops the build.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace korven {

namespace cp437 {

// Every byte has a printable glyph, control bytes included, so nothing read
// from a file can reach the terminal as a control or escape code.
inline constexpr std::array<char32_t, 256> glyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace cp437

constexpr char32_t cp437ToUnicode(unsigned char byte) { return cp437::glyphs[byte]; }

// The byte for a Unicode character, or -1 when code page 437 has none. A
// printable ASCII character is its own byte (the blank too, although byte 0
// shows one as well); of two bytes with one glyph the lower is taken.
constexpr int unicodeToCp437(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
  for (int b = 0; b < 256; ++b) {
    if (cp437::glyphs[static_cast<std::size_t>(b)] == c) return b;
  }
  return -1;
}

std::string cp437ToUtf8(std::string_view bytes);
// Characters without a code page 437 byte become "?".
std::string utf8ToCp437(std::string_view text);

namespace cp437 {

// One character of a UTF-8 text from position i: its code and the bytes it
// takes. A byte that starts no character, or one whose sequence breaks off,
// is not valid and takes one byte; a sequence cut off by the end of the text
// is not valid and takes the rest.
struct Utf8Char {
  char32_t code = 0;
  std::size_t length = 1;
  bool valid = false;
};

constexpr Utf8Char decodeUtf8(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  Utf8Char c;
  std::size_t extra = 0;
  if (lead < 0x80) return {lead, 1, true};
  if ((lead & 0xE0) == 0xC0) { c.code = lead & 0x1F; extra = 1; }
  else if ((lead & 0xF0) == 0xE0) { c.code = lead & 0x0F; extra = 2; }
  else if ((lead & 0xF8) == 0xF0) { c.code = lead & 0x07; extra = 3; }
  else return c;
  if (i + extra >= text.size()) {
    c.length = text.size() - i;
    return c;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return {0, 1, false};
    c.code = (c.code << 6) | (next & 0x3F);
  }
  c.length = extra + 1;
  c.valid = true;
  return c;
}

// Never defined and not constexpr: a screen text that reaches one of these
// while it is converted does not compile, and the compiler's message names
// the reason.
void characterOutsideCodePage437();
void textIsNotUtf8();

consteval char byteOf(char32_t c) {
  const int b = unicodeToCp437(c);
  if (b < 0) characterOutsideCodePage437();
  return static_cast<char>(b);
}

// A string literal as a template argument, its final NUL included.
template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  consteval Utf8Literal(const char (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
  }
  // A text known when compiling that is no literal, such as an English
  // text of the catalogue (common/text.h); N is its length + 1.
  consteval explicit Utf8Literal(std::string_view known) {
    for (std::size_t i = 0; i + 1 < N; ++i) text[i] = known[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <std::size_t N>
struct Bytes {
  char text[N]{};
};

consteval std::size_t convertedLength(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size(); ++n) {
    const Utf8Char c = decodeUtf8(utf8, i);
    if (!c.valid) textIsNotUtf8();
    byteOf(c.code);
    i += c.length;
  }
  return n;
}

template <Utf8Literal L>
consteval auto convert() {
  Bytes<convertedLength(L.view()) + 1> out;
  std::size_t n = 0;
  for (std::size_t i = 0; i < L.view().size(); ++n) {
    const Utf8Char c = decodeUtf8(L.view(), i);
    out.text[n] = byteOf(c.code);
    i += c.length;
  }
  return out;
}

template <Utf8Literal L>
inline constexpr Bytes converted = convert<L>();

}  // namespace cp437

// The source is read and kept as UTF-8, so "ä" is two bytes here.
static_assert(sizeof("ä") == 3, "the texts of the game are UTF-8 in the source");

// "Möchten Sie"_cp437 is the array of its code page 437 bytes with a final
// NUL, like a string literal, so it goes wherever one goes.
template <cp437::Utf8Literal L>
constexpr const auto& operator""_cp437() {
  return cp437::converted<L>.text;
}

// U'─'_cp437 is the byte of one character.
consteval char operator""_cp437(char32_t c) { return cp437::byteOf(c); }

}  // namespace korven
