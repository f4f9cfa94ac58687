/*
 * Runs whole races through setUpRace on a memory console, with scripted or seeded draws and keys,
 * and checks the state they leave behind. One fixed race is pinned down to its key sequence, draw
 * count and final screen. Three property tests run many fields and look only at rules that hold
 * whatever the field. In those, ctx.afterRaceStep calls a TrackWatch while the race is running,
 * and checkResult reads the finished RaceState. Key source and watcher must be in place before
 * setUpRace, because that one call uses them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <stdexcept>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "raceday/engine.h"
#include "raceday/track.h"
#include "support/race_field.h"

namespace korven {
namespace {

using testing::RaceTest;

// Fixes the field, the draws and the way keys are answered, so that the result can be written down
// place by place. The entries go in with the player's horse as starter 1, but setUpRace reorders
// the starters, so afterwards starter(1) is another horse.
class WholeRace : public RaceTest {
 protected:
  void SetUp() override {
    ctx.state.startRule = StartRule::Outsiders;
    ctx.state.advanceByChance = AdvanceRule::ByValue;
    const char* names[] = {"SCHNELLE LIESE", "DONNERHALL", "ABENDWIND", "KORNBLUME", "MORGENTAU", "SCHNECKE"};
    // Values fall while odds rise, so the outsider rule reverses the field: SCHNECKE with odds 9
    // becomes starter 1. The two horses at odds 4 keep their entry order, which makes SCHNELLE
    // LIESE starter 5 and DONNERHALL starter 6.
    const float values[] = {90, 80, 70, 60, 50, 40};
    const float odds[] = {4, 4, 5, 6, 7, 9};
    race.starterCount = 6;
    for (int k = 1; k <= 6; ++k) {
      RaceEntry e = k == 1 ? testing::playerHorse(names[0], odds[0]) : testing::computerHorse(names[k - 1], odds[k - 1]);
      e.value = values[k - 1];
      e.strength = 60;
      e.condition = 100;
      e.trueForm = 10;
      e.jockeyValue = 0;
      starter(k).entry = e;
    }
    // Far more draws than the race takes; the test checks the exact number used.
    for (int i = 0; i < 5000; ++i) random.add(0.0);
    console.setKeySource([this] {
      // The answer to the current wait is not stored yet, so size 1 means the second wait, which
      // is the first lane question. Rows 5 to 13 give nine strings and the message area the tenth,
      // the order in which the test lists them.
      if (answers.size() == 1) {
        for (int row = 5; row <= 13; ++row) firstQuestion.push_back(console.text(row, 2, 27));
        firstQuestion.push_back(testing::messageArea(console));
      }
      // Each answer is kept before it is returned, so answers holds one string per key wait, in
      // the order of the race.
      answers.push_back(testing::steadyAnswer(console));
      return answers.back();
    });
    console.setKeyLimit(5000);
  }
  std::vector<std::string> answers;
  std::vector<std::string> firstQuestion;  // move table and message lines
};

// Start rule "A" puts the outsiders in front: SCHNECKE starts as "A" on
// cell 7, the player's SCHNELLE LIESE as "E" and DONNERHALL as "F". Every
// draw is 0, so the computer horses never gain from the whip, and the
// player, who keeps to lane 2 through all four corners, loses the eight
// steps that DONNERHALL saves by moving to the inside.
TEST_F(WholeRace, FromTheStartGridToTheLastArrival) {
  // This call does not stop at the start grid: it returns after the last arrival, having asked the
  // key source for every answer on the way.
  setUpRace(ctx);

  const std::vector<std::string> order = {"DONNERHALL", "SCHNELLE LIESE", "ABENDWIND", "KORNBLUME", "MORGENTAU",
                                          "SCHNECKE"};
  for (int place = 1; place <= 6; ++place) EXPECT_EQ(race.finishName[place], padName(order[place - 1])) << place;
  EXPECT_EQ(race.arrivedCount, 6);
  EXPECT_EQ(race.droppedCount, 0);
  const std::vector<std::string> startOrder = {"SCHNECKE", "MORGENTAU", "KORNBLUME", "ABENDWIND", "SCHNELLE LIESE",
                                               "DONNERHALL"};
  // Indexed by start position, while expectedOddsByPlace is indexed by finishing place. Starter 1,
  // SCHNECKE, comes in 6th, and its odds of 9 are therefore expected in finishOdds[6].
  const int expectedPlace[] = {6, 5, 4, 3, 2, 1};
  const float expectedOddsByPlace[] = {4, 4, 5, 6, 7, 9};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(starter(k).entry.name, padName(startOrder[k - 1])) << k;
    EXPECT_EQ(starter(k).finishPlace, expectedPlace[k - 1]) << k;
    EXPECT_EQ(starter(k).arrivalPlace, expectedPlace[k - 1]) << k;
    EXPECT_EQ(starter(k).advance, 0) << k;
    EXPECT_EQ(race.finishOdds[k], expectedOddsByPlace[k - 1]) << k;
  }

  // One key for each "Bitte Taste", "V" for each lane question, "n" on the
  // home straight and a key for each arrival.
  std::string keys;
  for (const std::string& a : answers) keys += a == " " ? "_" : a;
  EXPECT_EQ(keys, "_VVVVVVVVV_VVV_VVVV_VVVVV_VVVVVVVV_VVVVVVVVV_VVVV_nVV_n__n_________");
  // With every draw 0, one draw more or less would not change the result, so the number of draws
  // is checked by itself.
  EXPECT_EQ(random.used(), 121u);

  // The first lane question: the four starters ahead of the player have
  // taken their first step, the player's "E" is asked; "F" stands outside it.
  EXPECT_EQ(firstQuestion, (std::vector<std::string>{
                               "PFERD      K  VORRÜCKEN    ",
                               "                           ",
                               "SCHNECKE   A       8       ",
                               "MORGENTAU  B       8       ",
                               "KORNBLUME  C       8       ",
                               "ABENDWIND  D       8       ",
                               "SCHNELLE L E       9       ",
                               "DONNERHALL F       9       ",
                               "                           ",
                               "Soll SCHNELLE LIESE|(V)orrücken|nach (I)nnen wechseln|",  // F stands outside
                           }));

  // All 25 screen rows joined by line breaks, the last two of them empty. The result board stands
  // inside the track, the message and table boxes are blank again, and no starter's letter is left
  // on a cell.
  const std::string finalScreen =
      "┌───────────────────────────┐ ┌─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┐\n"
      "│                           │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │\n"
      "└───────────────────────────┘ ├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤\n"
      "┌───────────────────────────┐ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │\n"
      "│                           │ ├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤\n"
      "│                           │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │\n"
      "│                           │ ├─┼─┼─┼─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┼─┼─┼─┤\n"
      "│                           │ │ │ │ │   1. DONNERHALL                   │ │ │ │\n"
      "│                           │ ├─┼─┼─┤   2. SCHNELLE LIESE               ├─┼─┼─┤\n"
      "│                           │ │ │ │ │   3. ABENDWIND                    │ │ │ │\n"
      "│                           │ ├─┼─┼─┤   4. KORNBLUME                    ├─┼─┼─┤\n"
      "│                           │ │ │ │ │   5. MORGENTAU                    │ │ │ │\n"
      "│                           │ ├─┼─┼─┤   6. SCHNECKE                     ├─┼─┼─┤\n"
      "│                           │ │ │ │ │                                   │ │ │ │\n"
      "│                           │ ├─┼─┼─┤                                   ├─┼─┼─┤\n"
      "│                           │ │ │ │ │                                   │ │ │ │\n"
      "└───────────────────────────┘ ├─┼─┼─┼─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┬─┼─┼─┼─┤\n"
      "┌───────────────────────────┐ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │\n"
      "│                           │ ├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼Z┤\n"
      "│                           │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │I│\n"
      "│                           │ ├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼E┤\n"
      "│                           │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │L│\n"
      "└───────────────────────────┘ └─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┴─┘\n"
      "\n"
      "";
  EXPECT_EQ(console.screenText(), finalScreen);
}

// Checks after every step of a race: running starters stand on distinct
// track cells, in the section of their cell, with their letter on the
// square of that cell.
struct TrackWatch {
  RaceDayContext& ctx;
  MemoryConsole& console;
  long steps = 0;
  // Empty as long as no rule was broken; a later fault replaces an earlier one, so the text
  // describes the last one seen.
  std::string fault;

  void operator()(int k) {
    ++steps;
    const RaceState& race = ctx.race;
    std::set<int> cells;
    for (int j = 1; j <= race.starterCount; ++j) {
      const Starter& s = race.starter(j);
      // Starters that are out of the race no longer count for the cell rules, so they are left out
      // before their cell is entered in the set.
      if (!s.running()) continue;
      if (!cells.insert(s.cell).second) fault = "two starters on cell " + std::to_string(s.cell);
      if (sectionOfCell(s.cell) != s.section) fault = "cell " + std::to_string(s.cell) + " outside its section";
      if (cellSquare(s.cell) == ScreenSquare{}) fault = "cell " + std::to_string(s.cell) + " has no square";
    }
    // The step may have ended the mover's race, so its letter is demanded only while it is still
    // running.
    const Starter& mover = race.starter(k);
    const ScreenSquare square = cellSquare(mover.cell);
    if (mover.running() && console.text(square.row, square.column, 1) != std::string(1, char(mover.symbol)))
      fault = "letter not drawn after its step";
  }
};

// Checks that hold for any finished race, whatever the field. The seed, or the pattern number in
// the last test, is printed so that a failing race can be run again.
void checkResult(const RaceState& race, std::uint64_t seed) {
  EXPECT_EQ(race.arrivedCount + race.droppedCount, race.starterCount) << seed;
  std::set<int> places;
  for (int k = 1; k <= race.starterCount; ++k) {
    const Starter& s = race.starter(k);
    EXPECT_TRUE(s.finishPlace >= 1 && s.finishPlace <= race.starterCount) << seed;
    places.insert(s.finishPlace);
    EXPECT_EQ(race.finishName[static_cast<size_t>(s.finishPlace)], s.entry.name) << seed;
    EXPECT_EQ(s.advance, 0) << seed;
    // Dropouts are placed behind all arrivals: with 6 starters and 4 arrivals they share out
    // places 5 and 6. For a starter that arrived, both place fields must agree.
    if (s.droppedOut != 0) EXPECT_GT(s.finishPlace, race.arrivedCount) << seed;
    else EXPECT_EQ(s.arrivalPlace, s.finishPlace) << seed;
  }
  // Each place lies in 1 to starterCount, so this many different values means each place is given
  // once. Places 1, 2, 2, 4, 5, 6 would leave a set of 5 instead of 6.
  EXPECT_EQ(places.size(), static_cast<size_t>(race.starterCount)) << seed;
}

TEST(RaceProperties, RandomFieldsAndRandomKeysAlwaysFinishWithEveryPlaceOnce) {
  const std::string keySet = "jJnNeEpPbBvViIaAx 7";
  long totalSteps = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    MemoryConsole console;
    GameRandom random(seed);
    ProgramEnv env{console, random, {}};
    RaceDayContext ctx(env);
    testing::randomRaceDay(ctx, seed);
    // The keys have a generator of their own, so the number of questions does not shift the draws
    // of the race, and the seed alone repeats both.
    std::mt19937_64 keys(seed * 7919);
    console.setKeySource([&] { return std::string(1, keySet[keys() % keySet.size()]); });
    console.setKeyLimit(200000);
    TrackWatch watch{ctx, console, 0, {}};
    // Passed by reference because the test reads steps and fault from this very object afterwards;
    // a copy would collect them out of reach.
    ctx.afterRaceStep = std::ref(watch);
    ASSERT_NO_THROW(setUpRace(ctx)) << seed;
    ASSERT_EQ(watch.fault, "") << seed;
    checkResult(ctx.race, seed);
    totalSteps += watch.steps;
  }
  // Requires more than 15000 steps over 300 races, so races that ended at once could not pass
  // unnoticed.
  EXPECT_GT(totalSteps, 300 * 50);  // the races were really run
}

TEST(RaceProperties, AllComputerFieldNeedsOnlyTheKeyWaits) {
  for (std::uint64_t seed = 1000; seed < 1100; ++seed) {
    MemoryConsole console;
    GameRandom random(seed);
    ProgramEnv env{console, random, {}};
    RaceDayContext ctx(env);
    testing::randomRaceDay(ctx, seed);
    // Every starter is handed to the computer, whatever randomRaceDay chose, so no lane or whip
    // question may come up.
    for (int k = 1; k <= ctx.race.starterCount; ++k) ctx.race.starter(k).entry.controlMark = computerMark;
    long waits = 0;
    console.setKeySource([&] {
      const std::string lines = testing::messageArea(console);
      // The message area arrives as one string with a bar after each line. The first test wants
      // the text at the very start, the other two want it at the start of a later line, hence the
      // leading bar.
      const bool expected = lines.rfind("Bitte Taste drücken ...", 0) == 0 ||
                            lines.find("|hat als ") != std::string::npos ||
                            lines.find("|hat keine Kraft mehr,|") != std::string::npos;
      // The exception leaves through setUpRace and fails the ASSERT_NO_THROW below, with the
      // unexpected lines in its text.
      if (!expected) throw std::runtime_error("unexpected question: " + lines);
      ++waits;
      return std::string("\r");
    });
    console.setKeyLimit(10000);
    TrackWatch watch{ctx, console, 0, {}};
    ctx.afterRaceStep = std::ref(watch);
    ASSERT_NO_THROW(setUpRace(ctx)) << seed;
    ASSERT_EQ(watch.fault, "") << seed;
    checkResult(ctx.race, seed);
    // At least one wait per starter and one more: a field of 6 needs 7 or more.
    EXPECT_GE(waits, ctx.race.starterCount + 1);
  }
}

// Every race field at an extreme, as far as a race file holds (five places
// with a sign) and beyond, alone or mixed: the race, the result and the
// settlement run to their end without a sum leaving the range of int (the
// sanitizer build checks that) and give every place once.
TEST(RaceProperties, ExtremeValuesInEveryRaceFieldRunToTheEnd) {
  const float extremes[] = {-1e30f, -99999, -1, 0, 99999, 1e30f};
  const size_t n = std::size(extremes);
  const std::string keySet = "jJnNeEpPbBvViIaAx 7";
  for (size_t pattern = 0; pattern < 2 * n; ++pattern) {
    SCOPED_TRACE(::testing::Message() << "pattern " << pattern);
    MemoryConsole console;
    GameRandom random(pattern + 1);
    testing::ScratchFolder folder;
    ProgramEnv env{console, random, folder.path()};
    RaceDayContext ctx(env);
    // The first pattern of each kind gives every field the same value, the
    // second ones a different extreme to each field.
    auto value = [&](int starter, int field) {
      // With 6 extremes, pattern 6 gives starter 1 the index (6 + 11 + 0) % 6 = 5 for field 0,
      // which is 1e30, and index 0 for field 1, which is -1e30. Neighbouring fields thus differ,
      // while fields six apart share a value.
      return pattern < n ? extremes[pattern] : extremes[(pattern + static_cast<size_t>(starter * 11 + field)) % n];
    };
    ctx.race.starterCount = 6;
    for (int k = 1; k <= 6; ++k) {
      RaceEntry e = k == 1 ? testing::playerHorse("EIGENES PFERD") : testing::computerHorse("PFERD " + std::to_string(k));
      // The position in this list is the field number that value() mixes in; the horse's own
      // fields below use 20 to 22.
      float* fields[] = {&e.value, &e.trueForm, &e.strength, &e.condition, &e.startSkill, &e.sprintSkill,
                         &e.endSpurtSkill, &e.jockeyValue, &e.jockeyTrueForm};
      for (size_t f = 0; f < std::size(fields); ++f) *fields[f] = value(k, static_cast<int>(f));
      if (k == 1) e.entryLetter = "A    ";
      ctx.race.starter(k).entry = e;
      ctx.race.starter(k).fieldNumber = k;
    }
    ctx.state.playerCount = 1;
    // Patterns 0 to 5 already meet all four pairs of start and advance rule, and 6 to 11 repeat
    // them with mixed values.
    ctx.state.startRule = pattern % 2 == 0 ? StartRule::Favourites : StartRule::Outsiders;
    ctx.state.advanceByChance = pattern % 3 == 0 ? AdvanceRule::ByChance : AdvanceRule::ByValue;
    ctx.state.prizeUnits = 100;
    Player& owner = ctx.state.player(1);
    owner.name = padName("ANNA");
    owner.horseCount = 1;
    owner.jockeyCount = 1;
    Horse& horse = ctx.state.horse(1, 1);
    // The player's horse takes name, value and true form from starter 1, and the jockey is set to
    // entry 1, so that the stable and the race field agree when the result is settled.
    horse.name = ctx.race.starter(1).entry.name;
    horse.value = ctx.race.starter(1).entry.value;
    horse.trueForm = ctx.race.starter(1).entry.trueForm;
    horse.strength = value(1, 20);
    horse.racesRun = value(1, 21);
    horse.health = value(1, 22);
    ctx.state.jockey(1, 1).rideEntry = 1;
    // A bet on starters 1, 2 and 3 gives settleBets something to work on.
    ctx.bets[1].betForm = BetForm::Forecast;
    ctx.bets[1].stake = 50;
    for (int i = 1; i <= 3; ++i) ctx.bets[1].forecastStarters.at(static_cast<size_t>(i)) = i;

    std::mt19937_64 keys(pattern);
    console.setKeySource([&] { return std::string(1, keySet[keys() % keySet.size()]); });
    console.setKeyLimit(200000);
    TrackWatch watch{ctx, console, 0, {}};
    ctx.afterRaceStep = std::ref(watch);
    // The odds are computed from the extreme values before the race, as the start order and the
    // bets depend on them.
    computeOdds(ctx);
    ASSERT_NO_THROW(setUpRace(ctx));
    checkResult(ctx.race, pattern);
    ASSERT_NO_THROW(showRaceResult(ctx));
    ASSERT_NO_THROW(settleBets(ctx));
    // Products of values such as 1e30 exceed the range of float, so this makes sure that no
    // infinity or NaN ends up in the player's cash.
    EXPECT_TRUE(std::isfinite(owner.cash));
  }
}

}  // namespace
}  // namespace korven
