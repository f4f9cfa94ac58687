// The game state that travels round the ring of the three programs and is
// also the saved game: header, four players, forty horses, twelve jockeys.
#pragma once

#include <array>
#include <string>

namespace korven {

constexpr int maxPlayers = 4;
constexpr int horsesPerPlayer = 10;
constexpr int jockeysPerPlayer = 3;
constexpr int nameLength = 20;

struct Horse {
  std::string name;  // code page 437, up to 20 characters
  float racesRun = 0;
  float value = 0;
  float form = 0;
  float trueForm = 0;
  float strength = 0;
  float condition = 0;
  float startSkill = 0;
  float sprintSkill = 0;
  float endSpurtSkill = 0;
  float health = 0;
  float pastureDays = 0;

  bool operator==(const Horse&) const = default;
};

struct Jockey {
  float value = 0;
  float form = 0;
  float trueForm = 0;
  int rideEntry = 0;  // race entry 1..8 ridden this week, 0 = no ride

  bool operator==(const Jockey&) const = default;
};

struct Player {
  float cash = 0;
  int groundUnits = 0;
  int stableUnits = 0;
  float trainerValue = 0;
  std::string name;  // code page 437, up to 20 characters
  int horseCount = 0;
  int jockeyCount = 0;
  int debtStatus = 0;

  bool operator==(const Player&) const = default;
};

// The header's one-character codes, as the game means them; SPIELER.DAT
// holds them as letters, which only its reader and writer know.
//
// What the stable week does when it starts: "N" goes straight on with the
// next week, anything else shows the title. The race entry leaves a blank.
enum class ContinueFlag { None, GoOn, Stop };
// Who gets the front of the start grid: "A" the outsiders, "F" the
// favourites; blank before the first announcement, and then the outsiders
// start in front.
enum class StartRule { Unset, Outsiders, Favourites };
// What decides a horse's steps in a turn: "J" chance, "N" its value; blank
// before the first announcement, and then its value.
enum class AdvanceRule { Unset, ByValue, ByChance };

// Slot arithmetic of the flattened tables; every part of the game goes
// through these two.
constexpr int horseIndex(int player, int slot) { return (player - 1) * horsesPerPlayer + slot; }
constexpr int jockeyIndex(int player, int slot) { return (player - 1) * jockeysPerPlayer + slot; }

struct GameState {
  ContinueFlag continueFlag = ContinueFlag::None;
  int raceCounter = 0;
  int playerCount = 0;
  StartRule startRule = StartRule::Unset;
  AdvanceRule advanceByChance = AdvanceRule::Unset;
  int prizeUnits = 0;

  // Index 0 of each table is unused so that slots count from 1 as in the game.
  std::array<Player, maxPlayers + 1> players{};
  std::array<Horse, maxPlayers * horsesPerPlayer + 1> horses{};
  std::array<Jockey, maxPlayers * jockeysPerPlayer + 1> jockeys{};

  Player& player(int p) { return players.at(p); }
  const Player& player(int p) const { return players.at(p); }
  Horse& horse(int p, int slot) { return horses.at(horseIndex(p, slot)); }
  const Horse& horse(int p, int slot) const { return horses.at(horseIndex(p, slot)); }
  Jockey& jockey(int p, int slot) { return jockeys.at(jockeyIndex(p, slot)); }
  const Jockey& jockey(int p, int slot) const { return jockeys.at(jockeyIndex(p, slot)); }

  bool operator==(const GameState&) const = default;
};

struct NewPlayer {
  std::string playerName;
  std::string horseName;
};

// The values of a new game for players 1..names.size(); nothing is random.
void startNewGame(GameState& state, const std::array<NewPlayer, maxPlayers>& names, int playerCount);

// The values a stable starts with: in a new game, and again for a player
// hopelessly in debt, who starts with the same stable but a first horse of
// value 1 and health 100 (a new game's has value 10 and health 99). The
// name of the player is kept, his horse's is asked by the caller.
enum class StableStart { NewGame, Restart };
void setNewStable(GameState& state, int player, StableStart start = StableStart::NewGame);

// Removes a horse or jockey and closes the gap; the last occupied slot
// becomes empty. The counts are lowered by the caller's rules: these do it.
void removeHorseSlot(GameState& state, int player, int slot);
void removeJockeySlot(GameState& state, int player, int slot);

// Letters a-z become capitals; umlauts and everything else stay as typed.
std::string upperCaseName(std::string text);

}  // namespace korven
