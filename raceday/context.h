// The race day program KORVEN3: its one context object with the game, the
// race field, the bets and the race state, and the operations of the day.
#pragma once

#include <array>
#include <functional>
#include <cmath>
#include <string>

#include "common/gamestate.h"
#include "common/program.h"
#include "common/racefiles.h"
#include "common/screen.h"

namespace korven {

constexpr int maxStarters = 8;

// One starter: its race entry as read (and reordered into start order), its
// rating and odds, and its race fields.
struct Starter {
  RaceEntry entry;
  // Its record in the race file; it goes with the starter through the start
  // order, so a bet finds the starter it was placed on.
  int fieldNumber = 0;
  int rating = 0;
  // Race fields (all 0 when the race day starts).
  int startPosition = 0;
  int cell = 0;  // track cell in tenths, so corner cells compare exactly
  int lane = 0;
  int screenRow = 0;
  int screenCol = 0;
  int symbol = 0;
  int section = 0;
  int advance = 0;
  int droppedOut = 0;
  int arrivalPlace = 0;
  int finishPlace = 0;

  // Steered by its owner when the control mark is the name again.
  bool playerSteered() const { return entry.controlMark == entry.name; }
  bool running() const { return droppedOut == 0 && arrivalPlace == 0; }
};

struct Bet {
  int betForm = 0;  // 0 none, 1 SIEG, 2 PLATZ, 3 EINLAUF
  // The starters chosen, by their field numbers, and their names as shown:
  // two starters may bear one name, the bet stands by the one chosen.
  int betStarter = 0;
  std::string betHorse;
  std::array<int, 4> forecastStarters{};        // places 1..3
  std::array<std::string, 4> forecastHorses{};  // places 1..3
  float stake = 0;  // thousands of DM as typed
};

struct RaceState {
  int starterCount = 0;
  std::array<Starter, maxStarters + 1> starters{};  // start positions 1..8
  int arrivedCount = 0;
  int droppedCount = 0;
  int stepsLeft = 0;
  int advanceSum = 0;
  std::array<std::string, maxStarters + 1> finishName{};  // places 1..8
  std::array<float, maxStarters + 1> finishOdds{};
  char startRule = ' ';
  char advanceByChance = ' ';

  Starter& starter(int k) { return starters.at(static_cast<size_t>(k)); }
  const Starter& starter(int k) const { return starters.at(static_cast<size_t>(k)); }
};

struct RaceDayContext {
  explicit RaceDayContext(ProgramEnv& e) : env(e), con(e.console), kit(e.console, raceMenuColours) {}

  ProgramEnv& env;
  Console& con;
  Kit kit;
  GameState state;
  FieldCount fieldCount;
  float racePurse = 0;
  std::array<Bet, maxPlayers + 1> bets{};                    // players 1..4
  std::array<int, maxStarters + 1> forecastChosen{};         // starters 1..8
  RaceState race;  // the field lives here from the start (in entry order until setUpRace)
  // Called with the starter's number after each step of the race, so that
  // checks and soak runs can watch the track; empty in the real game.
  std::function<void(int)> afterRaceStep;

  double r() { return env.random.next(); }
};

// --- start and odds (odds.cpp)
// Loads the game and the race field into the context.
void loadRaceDay(RaceDayContext& ctx);
void computeOdds(RaceDayContext& ctx);
void showOddsTable(RaceDayContext& ctx);

// --- betting (betting.cpp)
// A stake typed in thousands as DM, to a thousandth of a DM, so that a typed
// 12.345 costs exactly 12345 DM.
inline float stakeInDm(float stake) { return static_cast<float>(std::round(static_cast<double>(stake) * 1e6) / 1e3); }
void takeBets(RaceDayContext& ctx);
// The stake typed at (row, column): digits and one point, Enter ends.
float readStake(RaceDayContext& ctx, int row, int column);

// --- the race (engine.cpp, tactics.cpp, lanes.cpp, track.cpp, racescreen.cpp)
// Start order, start grid, race screen and all turns up to the last
// arrival or drop-out.
void setUpRace(RaceDayContext& ctx);

// --- after the race (result.cpp, settlement.cpp, endofday.cpp)
void showRaceResult(RaceDayContext& ctx);
// The starter's place in the order of the odds, 1 for the favourite.
int expectedPlace(const RaceDayContext& ctx, const Starter& starter);
// Prize money in DM of a place 1..8.
float placePrize(const RaceDayContext& ctx, int place);
// Change of a horse's value for a finish at a place, before the clamps.
int valueChange(int starterCount, int place, int expectedPlace, float odds);
void settleBets(RaceDayContext& ctx);
// The end question and the save; returns the next program.
NextProgram endRaceDay(RaceDayContext& ctx);

}  // namespace korven
