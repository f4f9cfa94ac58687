/*
 * Converts whole strings between code page 437 and UTF-8, one character at a time by way of its
 * Unicode code.
 */
#include "common/cp437.h"

namespace korven {

namespace {

// The lead byte takes the top bits, each following byte six more: 0x2502 becomes E2 94 82.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Byte 0 turns into a blank, so utf8ToCp437 gives it back as 0x20.
std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (char b : bytes) appendUtf8(out, cp437ToUnicode(static_cast<unsigned char>(b)));
  return out;
}

std::string utf8ToCp437(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const cp437::Utf8Char c = cp437::decodeUtf8(text, i);
    const int b = c.valid ? unicodeToCp437(c.code) : -1;
    out += b < 0 ? '?' : static_cast<char>(b);
    // The length is at least 1 even for an invalid sequence, so the loop always ends.
    i += c.length;
  }
  return out;
}

}  // namespace korven
