// Where a program goes on beyond what the five files hold: the point of the
// game that a save in the middle of a program's run records, with one
// writer (the lines of the record of the ring, common/ring.h) and one
// reader. The stable week's point (the day and the player whose turn comes
// next), a race that was settled the moment it ended (everything its result
// screens and the settlement show), or a race day whose end question is due.
//
// The record's lines:
//   WOCHE <day> <player> <event of the day> <six flags of the events drawn>
//       with day 7 once all six days are played; the day's event stands
//       there from the second player of a day on, 0 before it is drawn.
//   ERGEBNIS [GEFRAGT]     GEFRAGT: saved after a failed save's question,
//                          not on the race screen
//   PLATZ <taken> <field> <dropped> <prize> <odds>        one line a place
//   BESITZER <player> <slot> <place> <dropped> <prize> <value change> <value>
//            <strength loss> <strength> <condition> <start> <sprint>
//            <end spurt> <health loss> <health> <jockey change> <trainer change>
//   WETTE <player> <form> <stake> <result> <odds> <payout> <field> <field> <field>
//   FRAGE                  the end question is due
// Numbers as the files write them, without their leading blank; a field is
// a starter's record in the race file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/gamestate.h"

namespace korven {

// The point of the stable week.
struct WeekPoint {
  int day = 0;            // 1..6, 7 once the week is played
  int currentPlayer = 0;  // 1..playerCount
  int dayEvent = 0;       // 1..6, 0 before it is drawn
  std::array<bool, 7> eventUsed{};  // 1..6
  bool operator==(const WeekPoint&) const = default;
};

// The forms of a bet, numbered as the record keeps them.
enum class BetForm { None = 0, Win = 1, Place = 2, Forecast = 3 };
enum class BetResult { NoBet, Lost, Win, Place, ExactOrder, TwoInPlace, AllThree, TwoOfThree };

// One place of the result.
struct PlaceResult {
  bool taken = false;  // a starter holds the place
  int field = 0;       // its record in the race file
  std::string name;    // the race day's to fill in from the field
  bool dropped = false;
  float prize = 0;
  float odds = 0;
  bool operator==(const PlaceResult&) const = default;
};
// One owner block: a horse of a player that ran, and what the race made of it.
struct OwnerResult {
  int player = 0, slot = 0, place = 0;
  bool dropped = false;
  float prize = 0;
  int valueChange = 0;
  float value = 0;
  int strengthLoss = 0;  // as shown
  float strength = 0, condition = 0, startSkill = 0, sprintSkill = 0, endSpurtSkill = 0;
  int healthLoss = 0;
  float health = 0;
  int jockeyChange = 0, trainerChange = 0;
  bool operator==(const OwnerResult&) const = default;
};
struct BetOutcome {
  BetForm form = BetForm::None;
  float stake = 0;              // DM
  std::array<int, 4> fields{};  // win or place: [1]; forecast: [1..3]
  std::array<std::string, 4> horses{};
  BetResult result = BetResult::NoBet;
  float odds = 0;     // of the place that paid a win or a place bet
  double payout = 0;  // DM
  bool operator==(const BetOutcome&) const = default;
};

// A race settled the moment it ended.
struct SettledRace {
  // Saved while the race screen stood, not after a failed save's question.
  bool onRaceScreen = true;
  std::vector<PlaceResult> places;  // places 1..starterCount at 0..starterCount - 1
  std::vector<OwnerResult> owners;
  std::array<BetOutcome, maxPlayers + 1> bets{};  // players 1..4
  bool operator==(const SettledRace&) const = default;
};

// The race day's end question is due.
struct EndQuestion {
  bool operator==(const EndQuestion&) const = default;
};

using ResumePoint = std::variant<WeekPoint, SettledRace, EndQuestion>;

// The record's lines of a point.
std::vector<std::string> resumeLines(const ResumePoint& point);

// What a point can hold in the game it belongs to.
struct ResumeLimits {
  int playerCount = 0;
  int starterCount = 0;
};
// The point the lines record, when they are one this game can have reached;
// nothing for any other lines.
std::optional<ResumePoint> readResumePoint(const std::vector<std::string>& lines, const ResumeLimits& limits);

}  // namespace korven
