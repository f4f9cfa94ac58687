// Builders for race entry tests: stables ready to race, menu keys and a
// tape of the screens the program showed while it waited for each key.
#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "hosts/memory/memory_console.h"
#include "common/numbers.h"
#include "common/racefiles.h"
#include "raceentry/context.h"
#include "support/fixtures.h"

namespace korven::testing {

// Horse k of player p: fit, healthy, not on pasture; numbers tell p and k apart.
inline Horse fitHorse(int p, int k) {
  Horse h;
  h.name = padName("PFERD " + std::to_string(p) + "-" + std::to_string(k));
  h.racesRun = static_cast<float>(p + k);
  h.value = static_cast<float>(10 * p + k);
  h.form = 2;
  h.trueForm = static_cast<float>(k + 3);
  h.strength = static_cast<float>(60 + k);
  h.condition = static_cast<float>(50 + k);
  h.startSkill = 1;
  h.sprintSkill = 2;
  h.endSpurtSkill = static_cast<float>(k);
  h.health = 90;
  h.pastureDays = 0;
  return h;
}

inline Jockey jockeyOf(int p, int slot) {
  Jockey j;
  j.value = static_cast<float>(20 * p + slot);
  j.form = 1;
  j.trueForm = static_cast<float>(slot + 5);
  return j;
}

inline void setStable(GameState& st, int p, int horses, int jockeys) {
  Player& pl = st.player(p);
  pl.name = padName("SPIELER " + std::to_string(p));
  pl.cash = 50000;
  pl.stableUnits = 10;
  pl.trainerValue = 10;
  pl.horseCount = horses;
  pl.jockeyCount = jockeys;
  for (int k = 1; k <= horses; ++k) st.horse(p, k) = fitHorse(p, k);
  for (int s = 1; s <= jockeys; ++s) st.jockey(p, s) = jockeyOf(p, s);
}

// A game as the announcement leaves it: every player with the given stable.
inline GameState announcedGame(int playerCount, int horses, int jockeys, int prizeUnits = 20) {
  GameState st;
  st.continueFlag = ContinueFlag::GoOn;
  st.raceCounter = 3;
  st.playerCount = playerCount;
  st.startRule = StartRule::Outsiders;
  st.advanceByChance = AdvanceRule::ByValue;
  st.prizeUnits = prizeUnits;
  for (int p = 1; p <= playerCount; ++p) setStable(st, p, horses, jockeys);
  return st;
}

// Keys of a down menu that starts on item 1: item n is n - 1 times down, Enter.
inline std::vector<std::string> pick(int item) {
  std::vector<std::string> k(static_cast<size_t>(item - 1), keys::extended(keys::down));
  k.push_back(keys::plain(keys::enter));
  return k;
}

// Text of a screen cell run as UTF-8.
inline std::string textOf(const ScreenBuffer& s, int row, int column, int length) {
  std::string bytes;
  for (int c = column; c < column + length; ++c) bytes += static_cast<char>(s.at(row, c).ch);
  return cp437ToUtf8(bytes);
}
inline std::pair<int, int> coloursOf(const ScreenBuffer& s, int row, int column) {
  return {s.at(row, column).fg, s.at(row, column).bg};
}

}  // namespace korven::testing

namespace korven {
// Readable failures: an entry as it would stand in RENNEN.DAT.
inline void PrintTo(const RaceEntry& e, std::ostream* os) { *os << '"' << encodeRaceEntry(e) << '"'; }
}  // namespace korven
