// The race day program KORVEN3: its one context object with the game, the
// race field, the bets and the race state, and the operations of the day.
#pragma once

#include <array>
#include <optional>
#include <vector>
#include <functional>
#include <cmath>
#include <string>

#include "common/gamestate.h"
#include "common/program.h"
#include "common/racefiles.h"
#include "common/resumepoint.h"
#include "common/ring.h"
#include "common/screen.h"

namespace korven {

constexpr int maxStarters = 8;

// The five sections of the track in running order, numbered as the track
// counts them, and Out for a starter that dropped out; None for a starter
// not yet on the start grid and for a cell off the track.
enum class Section {
  None = 0,
  StartStraight = 1,  // the bottom straight after the start
  RightSide = 2,      // up the right-hand side, through both its corners
  TopStraight = 3,
  LeftSide = 4,  // down the left-hand side, through both its corners
  HomeStraight = 5,
  Out = 6,
};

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
  // Where it stands: a track cell in tenths, so that corner cells compare
  // exactly, and its lane (0 once it dropped out). Its letter's square on
  // the screen follows from the cell whenever it is drawn.
  int cell = 0;
  int lane = 0;
  int symbol = 0;
  Section section = Section::None;
  int advance = 0;
  int droppedOut = 0;
  int arrivalPlace = 0;
  int finishPlace = 0;

  // Steered by its owner when the control mark is the name again.
  bool playerSteered() const { return entry.controlMark == entry.name; }
  bool running() const { return droppedOut == 0 && arrivalPlace == 0; }
};

struct Bet {
  BetForm betForm = BetForm::None;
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

  Starter& starter(int k) { return starters.at(static_cast<size_t>(k)); }
  const Starter& starter(int k) const { return starters.at(static_cast<size_t>(k)); }
};

// How far the race has been settled in this run: the places, prizes and
// changes of the horses, jockeys and trainers first, then the bets.
enum class Settlement { Open, Places, Bets };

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
  // The race's outcome, settled as soon as the last starter has arrived or
  // dropped out: everything the result screens and the settlement show,
  // with every change already made to the game, so that the screens can be
  // shown again from it after a stop.
  SettledRace outcome;
  Settlement settlement = Settlement::Open;
  // Where the start took the day up from its record: a race that was
  // settled (outcome), or its end question; nothing for a day that begins
  // with the odds table.
  std::optional<ResumePoint> takenUpAt;
  // The screen of the last save stands again, as the run before a stop went
  // on from it.
  bool screenTakenUp = false;
  // Called with the starter's number after each step of the race, so that
  // checks and soak runs can watch the track; empty in the real game.
  std::function<void(int)> afterRaceStep;

  double r() { return env.random.next(); }
};

// The player whose horse the starter is, by its name; anyone's (0) for a
// horse no stable holds.
inline int ownerOf(const GameState& state, const RaceEntry& entry) {
  for (int p = 1; p <= state.playerCount; ++p)
    for (int slot = 1; slot <= state.player(p).horseCount; ++slot)
      if (state.horse(p, slot).name == entry.name) return p;
  return KeyOffer::anyone;
}

// --- start and odds (odds.cpp)
// Loads the game and the race field into the context, and what the record
// says of a race that was settled before a stop (takenUpAt, outcome).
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

// --- after the race (result.cpp, settlement.cpp, outcome.cpp, endofday.cpp)
// Settles the race the moment it ends, before any key: places, prizes and
// every change of the horses, jockeys and trainers (with the trainers'
// draws in their order), then the bets, all made to the game and saved with
// the outcome in one commit. Once only. False when a failed save's question
// has taken the race screen's place.
bool settleRace(RaceDayContext& ctx);
// The bets of every player on the race's result, paid into the cash; once
// only (settleRace does it).
void settleAllBets(RaceDayContext& ctx);
// Settles the race unless it is settled, then shows the end notice (unless
// the outcome was taken up from a stop or a failed save's question stands
// where the race was), the notice box, the result table and the owner
// blocks.
void showRaceResult(RaceDayContext& ctx);
// The starter's place in the order of the odds, 1 for the favourite.
int expectedPlace(const RaceDayContext& ctx, const Starter& starter);
// Prize money in DM of a place 1..8.
float placePrize(const RaceDayContext& ctx, int place);
// Change of a horse's value for a finish at a place, before the clamps.
int valueChange(int starterCount, int place, int expectedPlace, float odds);
// Settles the bets unless they are settled, then shows each player's.
void settleBets(RaceDayContext& ctx);
// The end question and the save; returns the next program.
NextProgram endRaceDay(RaceDayContext& ctx);
// The names of the outcome's places and bets, from the race field in entry
// order (a record keeps the fields alone).
void nameOutcome(RaceDayContext& ctx);
// The settled race saved with its outcome, tried again as long as the
// players want; giving up ends the game (SaveAbandoned). False when the
// players were asked, so that the race screen is no longer shown.
bool saveSettledRace(RaceDayContext& ctx);

}  // namespace korven
