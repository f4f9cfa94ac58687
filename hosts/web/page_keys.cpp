#include "hosts/web/page_keys.h"

#include "common/console.h"
#include "common/cp437.h"

namespace korven::web {

namespace {

struct NamedKey {
  std::string_view name;
  int plain;    // the key's own code: below 32 a control key, else a scan code
  bool repeats; // held down, it goes on acting (moving, deleting)
};

constexpr NamedKey named[] = {
    {"ArrowUp", keys::up, true},
    {"ArrowDown", keys::down, true},
    {"ArrowLeft", keys::left, true},
    {"ArrowRight", keys::right, true},
    {"Home", keys::home, false},
    {"End", keys::end, false},
    {"PageUp", keys::pageUp, false},
    {"PageDown", keys::pageDown, false},
    {"Insert", keys::ins, false},
    {"Delete", keys::del, true},
    {"Backspace", keys::backspace, true},
    {"Tab", 9, false},
    {"Enter", keys::enter, false},
    {"Escape", keys::escape, false},
};

// Older browsers' names of the same keys.
constexpr std::string_view aliases[][2] = {
    {"Up", "ArrowUp"}, {"Down", "ArrowDown"}, {"Left", "ArrowLeft"}, {"Right", "ArrowRight"},
    {"Del", "Delete"}, {"Esc", "Escape"},
};

const NamedKey* namedKey(std::string_view key) {
  for (const auto& a : aliases)
    if (key == a[0]) key = a[1];
  for (const NamedKey& k : named)
    if (key == k.name) return &k;
  return nullptr;
}

bool isFunctionKey(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return false;
  for (char c : key.substr(1))
    if (c < '0' || c > '9') return false;
  return true;
}

// The one character a key types, or nothing when the key types none or
// several (a dead key, a name like "Shift").
char32_t singleCharacter(std::string_view utf8) {
  if (utf8.empty()) return 0;
  const cp437::Utf8Char c = cp437::decodeUtf8(utf8, 0);
  return c.valid && c.length == utf8.size() ? c.code : 0;
}

}  // namespace

int pageKey(std::string_view key, int modifiers, bool repeat) {
  const bool altGraph = (modifiers & altGraphHeld) != 0;
  const bool ctrl = (modifiers & ctrlHeld) != 0 && !altGraph;
  const bool alt = (modifiers & altHeld) != 0 && !altGraph;
  const bool meta = (modifiers & metaHeld) != 0;
  // F1 would open the browser's help; the others stay the browser's (F5
  // reloads, F11 fills the screen, F12 its tools). None is an answer.
  if (isFunctionKey(key)) return key == "F1" ? swallowedKey : browsersKey;
  if (meta) return browsersKey;
  if (const NamedKey* k = namedKey(key)) {
    int code = k->plain;
    if (ctrl || alt) {
      // Both together, or with a key that has no codes of its own for
      // them, are the browser's.
      code = ctrl && alt ? k->plain : keys::withModifiers(k->plain, ctrl, alt);
      if (code == k->plain) return browsersKey;
    }
    // A held key repeats only where that moves or deletes; a held Enter or
    // digit would answer question after question.
    if (repeat && (!k->repeats || ctrl || alt)) return swallowedKey;
    return code < 32 ? code : extendedKeyBase + code;
  }
  if (ctrl || alt) return browsersKey;  // the browser's shortcuts
  const char32_t c = singleCharacter(key);
  if (c == 0) return browsersKey;
  if (repeat) return swallowedKey;
  // The one rule of every host for a character whose glyph is a control code.
  const Key k = Key::typed(c);
  return k.isCharacter() ? static_cast<unsigned char>(k.character()) : extendedKeyBase + keys::other;
}

Key gameKey(int packed) {
  return packed >= extendedKeyBase ? Key::extended(packed - extendedKeyBase) : Key::ofByte(static_cast<unsigned char>(packed));
}

}  // namespace korven::web
