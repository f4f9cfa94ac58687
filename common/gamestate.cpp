/*
 * Fills and edits stables in place in the caller's GameState. A new game and a restart after debt
 * share one routine for the starting values. Occupied slots run without gaps from 1 to the
 * player's count, which the removals rely on and preserve.
 */
#include "common/gamestate.h"

namespace korven {

void setNewStable(GameState& state, int p, StableStart start) {
  Player& pl = state.player(p);
  pl.cash = 100000;
  pl.groundUnits = 0;
  pl.stableUnits = 2;
  pl.trainerValue = 10;
  pl.horseCount = 1;
  pl.jockeyCount = 1;
  pl.debtStatus = 0;
  // Clears unused slots too, and wipes the first horse's name, so callers set that name
  // afterwards.
  for (int k = 1; k <= horsesPerPlayer; ++k) state.horse(p, k) = Horse{};
  for (int k = 1; k <= jockeysPerPlayer; ++k) state.jockey(p, k) = Jockey{};
  Horse& h = state.horse(p, 1);
  const bool restart = start == StableStart::Restart;
  h.value = restart ? 1 : 10;
  h.form = 5;
  h.trueForm = 5;
  h.strength = 50;
  h.condition = 25;
  h.health = restart ? 100 : 99;
  Jockey& j = state.jockey(p, 1);
  j.value = 10;
  j.form = 5;
  j.trueForm = 5;
}

void startNewGame(GameState& state, const std::array<NewPlayer, maxPlayers>& names, int playerCount) {
  state.raceCounter = 0;
  state.playerCount = playerCount;
  // Players above playerCount, and the header's rules and prize units, keep their previous
  // contents.
  for (int p = 1; p <= playerCount; ++p) {
    setNewStable(state, p);
    state.player(p).name = names[p - 1].playerName;
    state.horse(p, 1).name = names[p - 1].horseName;
  }
}

void removeHorseSlot(GameState& state, int p, int slot) {
  Player& pl = state.player(p);
  if (slot < 1 || slot > pl.horseCount) return;
  // Ascending order reads each slot before overwriting it: removing 1 of 3 copies 2 to 1, then 3
  // to 2.
  for (int k = slot; k < pl.horseCount; ++k) state.horse(p, k) = state.horse(p, k + 1);
  state.horse(p, pl.horseCount) = Horse{};
  pl.horseCount -= 1;
}

void removeJockeySlot(GameState& state, int p, int slot) {
  Player& pl = state.player(p);
  // A slot outside the occupied range leaves everything unchanged.
  if (slot < 1 || slot > pl.jockeyCount) return;
  for (int k = slot; k < pl.jockeyCount; ++k) state.jockey(p, k) = state.jockey(p, k + 1);
  state.jockey(p, pl.jockeyCount) = Jockey{};
  pl.jockeyCount -= 1;
}

std::string upperCaseName(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace korven
