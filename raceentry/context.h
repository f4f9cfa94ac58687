// The race entry program KORVEN2: its one context object with the game, the
// race field being filled and the counts, and the operations of the entry.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "common/gamestate.h"
#include "common/program.h"
#include "common/racefiles.h"
#include "common/screen.h"

namespace korven {

constexpr int minStarters = 6;
constexpr int maxEntriesPerPlayer = 2;
constexpr int computerNameCount = 10;

struct RaceEntryContext {
  explicit RaceEntryContext(ProgramEnv& e) : env(e), con(e.console), kit(e.console, raceMenuColours) {}

  ProgramEnv& env;
  Console& con;
  Kit kit;
  GameState state;
  RaceField field{};  // entries 1..10, all empty at the start
  int playerEntryCount = 0;
  int computerEntryCount = 0;
  std::array<bool, maxPlayers * horsesPerPlayer + 1> entered{};  // by horseIndex
  std::array<int, maxPlayers + 1> entriesOf{};                   // per player, 0..2
  std::array<bool, computerNameCount + 1> computerNameUsed{};    // c = 1..10
  int currentPlayer = 0;

  double r() { return env.random.next(); }
  FieldCount fieldCount() const { return {playerEntryCount, computerEntryCount}; }
};

// --- the players' entries (entries.cpp)
void drawEntryScreen(RaceEntryContext& ctx);
// Horse slot chosen on the list, 0 for WEITER.
int chooseHorse(RaceEntryContext& ctx);
// The two lines of the first test the horse fails, or nothing when it may run.
struct Refusal {
  const Text& first;
  const Text& second;
};
std::optional<Refusal> refusalOf(const RaceEntryContext& ctx, int slot);
// Enters the horse as the next entry; returns its entry number.
int enterHorse(RaceEntryContext& ctx, int slot);
// Puts one of the player's free jockeys on entry e.
void chooseJockey(RaceEntryContext& ctx, int e);
// The whole entry of the current player: screen, horses, jockeys.
void enterForPlayer(RaceEntryContext& ctx);
void enterAllPlayers(RaceEntryContext& ctx);

// --- the computer field (computerfield.cpp)
// The fifteen-character name number c = 1..10.
const std::string& computerHorseName(int c);
void addComputerField(RaceEntryContext& ctx);

// --- save and hand-over (handover.cpp)
// Saves the game files and the race files together; asks to try again
// until they are written. Then the waiting message.
void saveRaceEntry(RaceEntryContext& ctx);
void showWaitingMessage(RaceEntryContext& ctx);

}  // namespace korven
