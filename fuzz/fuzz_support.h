// Shared by the reader fuzz targets: splitting one input into several
// files, a private scratch folder, and the checks every decoded game must
// pass whatever bytes it came from.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp437.h"
#include "common/gamestate.h"
#include "common/numbers.h"
#include "common/racefiles.h"

namespace korven::fuzz {

// Files inside one input are separated by this line; a missing part means
// a missing file.
inline constexpr std::string_view separator = "\n=====\n";

inline std::vector<std::string> splitParts(std::string_view data, size_t maxParts) {
  std::vector<std::string> parts;
  while (parts.size() + 1 < maxParts) {
    const size_t at = data.find(separator);
    if (at == std::string_view::npos) break;
    parts.emplace_back(data.substr(0, at));
    data.remove_prefix(at + separator.size());
  }
  parts.emplace_back(data);
  return parts;
}

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "reader check failed: %s\n", what);
  std::abort();
}

inline void check(bool ok, const char* what) {
  if (!ok) fail(what);
}

// A folder of this process only, emptied for every input and removed when
// the process ends.
inline const std::filesystem::path& scratchFolder() {
  struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("korven-fuzz-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder.path, ec)) std::filesystem::remove_all(e.path(), ec);
  return folder.path;
}

// What reaches the terminal for a text: every byte through the code page
// 437 table. No control byte (C0, DEL or C1) may come out, or a name in a
// file could move the cursor or switch the screen.
inline void checkShownSafely(std::string_view cp437) {
  for (unsigned char b : cp437) {
    const char32_t c = cp437ToUnicode(b);
    check(c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F), "a byte shows as a control character");
  }
  for (unsigned char b : cp437ToUtf8(cp437)) check(b >= 0x20 && b != 0x7F, "control byte in the UTF-8 text");
}

inline bool finite(float v) { return std::isfinite(v); }

// A number as its field of this width can write it back: nothing larger
// reaches the game.
inline bool fits(float v, int width) { return finite(v) && holdToField(v, width) == v; }

inline void checkGame(const GameState& s) {
  check(s.raceCounter >= 0 && s.raceCounter <= 10, "raceCounter");
  check(s.playerCount >= 0 && s.playerCount <= maxPlayers, "playerCount");
  check(s.prizeUnits >= 0 && s.prizeUnits <= 100, "prizeUnits");
  for (int p = 1; p <= maxPlayers; ++p) {
    const Player& pl = s.player(p);
    check(finite(pl.cash) && finite(pl.trainerValue), "player numbers finite");
    check(fits(pl.cash, 10) && fits(pl.trainerValue, 4), "player numbers within their fields");
    check(pl.groundUnits >= 0 && pl.groundUnits <= 10, "groundUnits");
    check(pl.stableUnits >= 0 && pl.stableUnits <= 10, "stableUnits");
    check(pl.horseCount >= 0 && pl.horseCount <= horsesPerPlayer, "horseCount");
    check(pl.jockeyCount >= 0 && pl.jockeyCount <= jockeysPerPlayer, "jockeyCount");
    check(pl.debtStatus >= 0 && pl.debtStatus <= 2, "debtStatus");
    check(pl.name.size() == nameLength, "player name length");
    checkShownSafely(pl.name);
  }
  for (int i = 1; i <= maxPlayers * horsesPerPlayer; ++i) {
    const Horse& h = s.horses[static_cast<size_t>(i)];
    check(h.name.size() == nameLength, "horse name length");
    checkShownSafely(h.name);
    for (float v : {h.racesRun, h.value, h.form, h.trueForm, h.strength, h.condition, h.startSkill, h.sprintSkill,
                    h.endSpurtSkill, h.health, h.pastureDays})
      check(finite(v) && !(v == 0 && std::signbit(v)), "horse number finite, no -0");
    check(fits(h.value, 5) && fits(h.form, 3) && fits(h.trueForm, 3) && fits(h.strength, 4) && fits(h.condition, 4) &&
              fits(h.startSkill, 3) && fits(h.sprintSkill, 3) && fits(h.endSpurtSkill, 3) && fits(h.health, 4) &&
              fits(h.pastureDays, 2) && fits(h.racesRun, 3),
          "horse numbers within their fields");
  }
  for (int i = 1; i <= maxPlayers * jockeysPerPlayer; ++i) {
    const Jockey& j = s.jockeys[static_cast<size_t>(i)];
    check(finite(j.value) && finite(j.form) && finite(j.trueForm), "jockey numbers finite");
    check(fits(j.value, 4) && fits(j.form, 3) && fits(j.trueForm, 3), "jockey numbers within their fields");
    check(j.rideEntry >= 0 && j.rideEntry <= 8, "rideEntry");
  }
}

inline void checkEntry(const RaceEntry& e) {
  check(e.name.size() == 20 && e.controlMark.size() == 20 && e.entryLetter.size() == 5, "entry text lengths");
  checkShownSafely(e.name);
  checkShownSafely(e.controlMark);
  for (float v : {e.odds, e.value, e.trueForm, e.strength, e.condition, e.startSkill, e.sprintSkill, e.endSpurtSkill,
                  e.jockeyValue, e.jockeyTrueForm, e.present})
    check(fits(v, 5), "entry number finite and within its field");
}

inline void checkCount(const FieldCount& c) {
  check(c.playerEntryCount >= 0 && c.playerEntryCount <= 8, "playerEntryCount");
  check(c.computerEntryCount >= 0 && c.computerEntryCount <= 6, "computerEntryCount");
  check(c.starterCount() <= 8, "starterCount");
}

}  // namespace korven::fuzz
