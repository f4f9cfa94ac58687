// Race day helpers for the race tests and for runs without a terminal:
// starters built to order, starters put on a given cell, and a key source
// that answers whatever race question stands in the message lines.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "raceday/context.h"
#include "support/fixtures.h"

namespace korven::testing {

// A race day on the in-memory console with scripted draws.
struct RaceDay : TestEnv {
  RaceDayContext ctx{env};
  RaceState& race = ctx.race;
  Starter& starter(int k) { return race.starter(k); }
};
struct RaceTest : ::testing::Test, RaceDay {};

// A computer horse; the name is padded to 20 characters as in the race file.
RaceEntry computerHorse(const std::string& name, float odds = 5);
// A horse steered by its owner (the control mark is its name).
RaceEntry playerHorse(const std::string& name, float odds = 5);

// A section by the number the track counts it with, 1 to 5, and 6 for out.
constexpr Section sectionNumbered(int number) { return static_cast<Section>(number); }

// Puts starter k with its letter on a track cell (in tenths) of a section
// (by its number), in the lane the track gives that cell.
void placeStarter(RaceState& race, int k, int cell, int section, int lane);

// The answer a steady player gives to the race question on the screen:
// "n" to the start, spurt, whip and home-straight questions, the first free
// of "V", "I", "A" to a lane question, and a blank to every other wait.
std::string steadyAnswer(const MemoryConsole& console);

// Keys handed out one by one at each wait, with the message lines as they
// stood at that wait ("line1|line2|line3|line4", trailing blanks cut).
class KeyLog {
 public:
  explicit KeyLog(MemoryConsole& console);
  void add(std::initializer_list<const char*> keys);
  const std::vector<std::string>& seen() const { return seen_; }
  size_t left() const { return keys_.size(); }

 private:
  MemoryConsole& console_;
  std::deque<std::string> keys_;
  std::vector<std::string> seen_;
};

// The four message lines of the race screen, as above.
std::string messageArea(const MemoryConsole& console);

// A field of 6 to 8 random starters, some of them steered by players, with
// odds rated as on race day; the rules of the day are random too.
void randomRaceDay(RaceDayContext& ctx, std::uint64_t seed);

}  // namespace korven::testing
