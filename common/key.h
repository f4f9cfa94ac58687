// The keys of the game as every host delivers them: an extended key by its
// scan code (the cursor and editing keys, the function keys), a control key
// (Enter, Backspace, Tab, Escape) or a typed character as its code page 437
// byte. What a key means to a question is decided here once for every host:
// the letters of a question in either case, the digits, and the rule that a
// character whose glyph sits at a control code is no character.
#pragma once

#include <string>
#include <string_view>

#include "common/cp437.h"

namespace korven {

namespace keys {
constexpr int enter = 13;
constexpr int backspace = 8;
constexpr int escape = 27;
constexpr int up = 72;
constexpr int down = 80;
constexpr int left = 75;
constexpr int right = 77;
constexpr int home = 71;
constexpr int end = 79;
constexpr int ins = 82;
constexpr int del = 83;
// Keys the game never asks for, with their scan codes of the original
// keyboard, so that a wait for any key still ends on them while menus and
// fields ignore them.
constexpr int pageUp = 73;
constexpr int pageDown = 81;
// The cursor and editing keys with Ctrl or with Alt have scan codes of
// their own on a PC keyboard; menus and fields ignore them, a wait for any
// key ends on them. (Shift with a grey cursor key gives the plain key's
// code.)
constexpr int ctrlLeft = 115;
constexpr int ctrlRight = 116;
constexpr int ctrlEnd = 117;
constexpr int ctrlPageDown = 118;
constexpr int ctrlHome = 119;
constexpr int ctrlPageUp = 132;
constexpr int ctrlUp = 141;
constexpr int ctrlDown = 145;
constexpr int ctrlIns = 146;
constexpr int ctrlDel = 147;
constexpr int altHome = 151;
constexpr int altUp = 152;
constexpr int altPageUp = 153;
constexpr int altLeft = 155;
constexpr int altRight = 157;
constexpr int altEnd = 159;
constexpr int altDown = 160;
constexpr int altPageDown = 161;
constexpr int altIns = 162;
constexpr int altDel = 163;

// The cursor and editing keys with their codes alone, with Ctrl and with
// Alt, and the code a host delivers for one with its modifiers: with both,
// Alt's, which a PC keyboard gives first. Any other key keeps its code.
struct ModifiedCodes {
  int plain, ctrl, alt;
};
inline constexpr ModifiedCodes modifiedCodes[] = {
    {up, ctrlUp, altUp},       {down, ctrlDown, altDown},       {left, ctrlLeft, altLeft},
    {right, ctrlRight, altRight}, {home, ctrlHome, altHome},    {end, ctrlEnd, altEnd},
    {ins, ctrlIns, altIns},    {del, ctrlDel, altDel},          {pageUp, ctrlPageUp, altPageUp},
    {pageDown, ctrlPageDown, altPageDown},
};
constexpr int withModifiers(int plain, bool ctrl, bool alt) {
  for (const ModifiedCodes& k : modifiedCodes)
    if (k.plain == plain) return alt ? k.alt : ctrl ? k.ctrl : plain;
  return plain;
}
// F1..F10 are 59..68, F11 and F12 133 and 134.
constexpr int function(int n) { return n <= 10 ? 58 + n : 122 + n; }
// Any other key that has no place in the key model.
constexpr int other = 255;

// The capital of a letter of code page 437 (a..z, ä ö ü); any other byte
// stays as it is.
constexpr char capital(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c == U'ä'_cp437) return U'Ä'_cp437;
  if (c == U'ö'_cp437) return U'Ö'_cp437;
  if (c == U'ü'_cp437) return U'Ü'_cp437;
  return c;
}

// A key written as the original key model has it: one character (a control
// code below 32 or a code page 437 byte), or the character 0 followed by
// the scan code. Test scripts write their keys so (Key reads it back).
inline std::string extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
inline std::string plain(int code) { return std::string(1, static_cast<char>(code)); }
}  // namespace keys

class Key {
 public:
  // No key: a read without waiting that found none.
  constexpr Key() = default;

  static constexpr Key extended(int scan) { return Key(Kind::Extended, scan); }
  // Enter, Backspace, Tab, Escape: the codes below 32.
  static constexpr Key control(int code) { return Key(Kind::Control, code); }
  // A byte as the key model has it: below 32 a control key, else the
  // character of code page 437.
  static constexpr Key ofByte(unsigned char byte) { return byte < 32 ? control(byte) : Key(Kind::Character, byte); }
  // A character typed on a keyboard, by every host. One whose glyph sits at
  // a control code (♪ at Enter, ◘ at Backspace, ← at Escape) would be taken
  // for that key, so it is some other key, like one without a byte.
  static constexpr Key typed(char32_t character) {
    const int b = unicodeToCp437(character);
    return b < 32 || b == 127 ? extended(keys::other) : ofByte(static_cast<unsigned char>(b));
  }
  // The key written as keys::extended and keys::plain write it; anything
  // else is no key.
  explicit constexpr Key(std::string_view written) {
    if (written.size() == 1) *this = ofByte(static_cast<unsigned char>(written[0]));
    else if (written.size() == 2 && written[0] == '\0') *this = extended(static_cast<unsigned char>(written[1]));
  }

  constexpr bool none() const { return kind_ == Kind::None; }
  constexpr bool isExtended() const { return kind_ == Kind::Extended; }
  constexpr bool isExtended(int scan) const { return kind_ == Kind::Extended && code_ == scan; }
  constexpr bool isControl(int code) const { return kind_ == Kind::Control && code_ == code; }
  constexpr bool isCharacter() const { return kind_ == Kind::Character; }
  // The code page 437 byte of a typed character; 0 for any other key.
  constexpr char character() const { return isCharacter() ? static_cast<char>(code_) : '\0'; }
  // 0..9 for a digit, -1 for any other key.
  constexpr int digit() const { return isCharacter() && code_ >= '0' && code_ <= '9' ? code_ - '0' : -1; }
  // Which of a question's keys this is, 1 for the first, 0 for none of
  // them. Letters count in either case, so "jn" and "JN" take j, J, n and N.
  constexpr int placeAmong(std::string_view letters) const {
    if (!isCharacter()) return 0;
    for (std::size_t i = 0; i < letters.size(); ++i)
      if (keys::capital(letters[i]) == keys::capital(character())) return static_cast<int>(i) + 1;
    return 0;
  }

  // The key as keys::extended and keys::plain write it ("" for none).
  std::string written() const {
    switch (kind_) {
      case Kind::None: return "";
      case Kind::Extended: return keys::extended(code_);
      default: return keys::plain(code_);
    }
  }

  constexpr bool operator==(const Key&) const = default;

 private:
  enum class Kind : unsigned char { None, Control, Character, Extended };
  constexpr Key(Kind kind, int code) : kind_(kind), code_(static_cast<unsigned char>(code)) {}
  Kind kind_ = Kind::None;
  unsigned char code_ = 0;
};

}  // namespace korven
