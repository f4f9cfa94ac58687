// Key events of the page in the game's key model, decided here once for
// the keyboard, the on-screen buttons and the device's keyboard.
#pragma once

#include <string_view>

#include "common/key.h"

namespace korven::web {

// Modifier bits as the page reports them.
constexpr int shiftHeld = 1, ctrlHeld = 2, altHeld = 4, metaHeld = 8, altGraphHeld = 16;

// What a key event of the page (its `key` name or character, the modifiers
// held, and whether it is an auto-repeat) means.
constexpr int browsersKey = -1;  // the browser's own (F5, F11, its shortcuts): left to it
constexpr int swallowedKey = -2;  // for no one: the browser must not act on it either (F1's help, held keys)
// Otherwise a game key, packed: a plain byte (code page 437), or
// extendedKeyBase + scan code for an extended key.
constexpr int extendedKeyBase = 256;
int pageKey(std::string_view key, int modifiers, bool repeat);

// The packed key as the game reads it.
Key gameKey(int packed);

}  // namespace korven::web
