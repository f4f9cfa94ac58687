/*
 * Builds race fields for the tests and handles the key waits of a race. The horse builders share
 * one set of middling numbers and differ in control mark and entry letter; randomRaceDay starts
 * from them and draws most numbers anew. KeyLog hands out scripted keys and logs the message
 * lines, while steadyAnswer picks a reply from the same lines, so both depend on rows 19 to 22 of
 * the screen.
 */
#include "support/race_field.h"

#include <algorithm>
#include <random>

#include "common/numbers.h"
#include "common/screen.h"
#include "raceday/track.h"

namespace korven::testing {

namespace {

RaceEntry horse(const std::string& name, float odds) {
  RaceEntry e;
  e.name = padName(name);
  e.odds = odds;
  e.value = 50;
  e.trueForm = 5;
  e.strength = 50;
  e.condition = 50;
  e.jockeyValue = 50;
  e.jockeyTrueForm = 5;
  e.present = 1;
  return e;
}

}  // namespace

RaceEntry computerHorse(const std::string& name, float odds) {
  RaceEntry e = horse(name, odds);
  e.controlMark = computerMark;
  e.entryLetter = "X";
  return e;
}

RaceEntry playerHorse(const std::string& name, float odds) {
  RaceEntry e = horse(name, odds);
  // Taken from the entry after padding, so that mark and name are equal character for character.
  e.controlMark = e.name;
  e.entryLetter = "A";
  return e;
}

void placeStarter(RaceState& race, int k, int cell, int section, int lane) {
  Starter& s = race.starter(k);
  s.startPosition = k;
  // Starter 1 gets 65, the code of the letter A, starter 2 gets B, and so on.
  s.symbol = 64 + k;
  s.cell = cell;
  s.section = sectionNumbered(section);
  s.lane = lane;
}

KeyLog::KeyLog(MemoryConsole& console) : console_(console) {
  // The key source keeps a pointer to this object, so the log must outlive every key the console
  // reads through it.
  console_.setKeySource([this] {
    // Logged before the check for keys, so the wait that runs out of them is in the log too.
    seen_.push_back(messageArea(console_));
    if (keys_.empty()) throw KeyScriptExhausted("the race waits for a key the test did not give");
    std::string k = keys_.front();
    keys_.pop_front();
    return k;
  });
}

void KeyLog::add(std::initializer_list<const char*> keys) {
  for (const char* k : keys) keys_.emplace_back(k);
}

std::string messageArea(const MemoryConsole& console) {
  std::string out;
  for (int row = 19; row <= 22; ++row) {
    std::string line = console.text(row, 2, 27);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    if (row < 22) out += '|';
  }
  return out;
}

std::string steadyAnswer(const MemoryConsole& console) {
  const std::string line1 = console.text(19, 2, 27);
  const std::string lane2 = console.text(20, 2, 27);
  const std::string lane3 = console.text(21, 2, 27);
  const std::string lane4 = console.text(22, 2, 27);
  auto has = [](const std::string& line, const std::string& what) { return line.find(what) != std::string::npos; };
  // The order of the checks is the order of preference when several lanes are offered.
  if (has(lane2, "(V)orrücken")) return "V";
  if (has(lane3, "nach (I)nnen")) return "I";
  if (has(lane4, "nach (A)ußen")) return "A";
  if (has(line1, "Start von") || has(lane2, "Spurt") || has(line1, "Peitsche bei") || has(lane2, "(E)ndspurt"))
    return "n";
  return " ";
}

void randomRaceDay(RaceDayContext& ctx, std::uint64_t seed) {
  // All draws come from this one generator in a fixed order; an added or moved draw changes every
  // later number of the same seed.
  std::mt19937_64 gen(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  RaceState& race = ctx.race;
  race = RaceState{};
  race.starterCount = pick(6, 8);
  int sum = 0;
  for (int k = 1; k <= race.starterCount; ++k) {
    const std::string name = "PFERD " + std::to_string(k);
    RaceEntry e = pick(0, 2) == 0 ? playerHorse(name) : computerHorse(name);
    e.value = static_cast<float>(pick(10, 120));
    e.trueForm = static_cast<float>(pick(1, 10));
    e.strength = static_cast<float>(pick(5, 100));
    e.condition = static_cast<float>(pick(0, 100));
    e.startSkill = static_cast<float>(pick(0, 9));
    e.sprintSkill = static_cast<float>(pick(0, 9));
    e.endSpurtSkill = static_cast<float>(pick(0, 9));
    e.jockeyValue = static_cast<float>(pick(0, 100));
    e.jockeyTrueForm = static_cast<float>(pick(1, 10));
    race.starter(k).entry = e;
    // A value of 57 and a jockey value of 38 give 57 + 3 = 60. The value is at least 10, so the
    // rating never becomes a zero divisor below.
    race.starter(k).rating = floorInt(e.value) + floorInt(e.jockeyValue / 10.0);
    sum += race.starter(k).rating;
  }
  // Needs the finished sum, hence a second loop. The division is between whole numbers: a sum of
  // 400 and a rating of 60 give odds of 6.
  for (int k = 1; k <= race.starterCount; ++k)
    race.starter(k).entry.odds = static_cast<float>(sum / race.starter(k).rating);
  ctx.state.startRule = pick(0, 1) == 0 ? StartRule::Favourites : StartRule::Outsiders;
  ctx.state.advanceByChance = pick(0, 1) == 0 ? AdvanceRule::ByChance : AdvanceRule::ByValue;
}

}  // namespace korven::testing
