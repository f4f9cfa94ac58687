// The small protocol between the game server and a seat's page: the page
// sends its keys as the browser names them (the server makes game keys of
// them, as the local page does) and its language; the server sends the
// whole screen once, then the cells that changed, and with each key wait
// what it offers and whose question it is. Lines of text in both ways;
// the server's in JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"

namespace korven::server {

// The longest message a page may send; a longer one closes its connection.
constexpr std::size_t maxMessageSize = 256;

struct PageMessage {
  enum class Kind { Key, Language };
  Kind kind = Kind::Key;
  std::string key;  // the browser's key name or character (UTF-8)
  int modifiers = 0;
  bool repeat = false;
  Language language = Language::German;
};

// "k MODIFIERS REPEAT KEY" (modifiers 0..31, repeat 0 or 1, the key 1..32
// bytes of UTF-8 without control characters) or "l de" / "l en". Anything
// else is malformed: nothing.
std::optional<PageMessage> readPageMessage(std::string_view message);

// A text as a JSON string, quotes included.
std::string jsonString(std::string_view utf8);

// The screen as the page draws it, at the given version: whole, or the
// cells that differ from `before`.
std::string wholeScreen(const ScreenBuffer& screen, unsigned long version);
std::string changedCells(const ScreenBuffer& before, const ScreenBuffer& after, unsigned long version);

// With each key wait: what it offers (its keys in Unicode), whose question
// it is, and whether this seat may answer it.
std::string waitMessage(const KeyOffer& offer, bool waiting, bool mine, const std::vector<std::string>& names);

}  // namespace korven::server

namespace korven::server {

// A game key as a page message, as the page would send it for the same key
// (its browser name, Ctrl or Alt as modifiers); none for no key.
std::optional<std::string> pageMessageOf(const Key& key);

}  // namespace korven::server
