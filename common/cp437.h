// Code page 437, the character set of every screen and file of the game.
// Unicode appears only at the terminal's edge.
#pragma once

#include <string>
#include <string_view>

namespace korven {

char32_t cp437ToUnicode(unsigned char byte);
// The byte for a Unicode character, or -1 when code page 437 has none.
int unicodeToCp437(char32_t c);

std::string cp437ToUtf8(std::string_view bytes);
// Characters without a code page 437 byte become "?".
std::string utf8ToCp437(std::string_view text);

}  // namespace korven
