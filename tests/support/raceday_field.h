// Small builders for race day tests: starters of the race field and a race
// day context on the in-memory console.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/screen.h"
#include "raceday/context.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace korven::testing {

// A computer starter with the given value and jockey value; the other
// numbers are fixed small values.
inline RaceEntry computerEntry(const std::string& name, float value, float jockeyValue) {
  RaceEntry e;
  e.name = padName(name);
  e.controlMark = padName(computerMark);
  e.value = value;
  e.trueForm = 5;
  e.strength = 60;
  e.condition = 40;
  e.startSkill = 3;
  e.sprintSkill = 4;
  e.endSpurtSkill = 5;
  e.jockeyValue = jockeyValue;
  e.entryLetter = padName("X").substr(0, 5);
  e.jockeyTrueForm = 6;
  e.present = 1;
  return e;
}

// A player's starter: the control mark is its name, the letter its entry number.
inline RaceEntry playerEntry(const std::string& name, int entryNumber, float value, float jockeyValue) {
  RaceEntry e = computerEntry(name, value, jockeyValue);
  e.controlMark = e.name;
  e.entryLetter = std::string(1, static_cast<char>('A' + entryNumber - 1)) + "    ";
  return e;
}

// A race day's game of one player, ANNA with BLITZ (one race run, ridden by
// his jockey 1), and its field: BLITZ (value 10, jockey 10, rating 11)
// against five computer horses RECHNER 2 to 6 (20 and 30, rating 23), so
// BLITZ has odds 11 and the others 5. Outsiders start in front, by value.
inline GameState blitzGame() {
  GameState state;
  startNewGame(state, {NewPlayer{"ANNA", "BLITZ"}}, 1);
  state.prizeUnits = 30;
  state.startRule = StartRule::Outsiders;
  state.advanceByChance = AdvanceRule::ByValue;
  state.raceCounter = 3;
  state.horse(1, 1).racesRun = 1;
  state.jockey(1, 1).rideEntry = 1;
  return state;
}
inline RaceField blitzField() {
  RaceField field{};
  field[1] = playerEntry("BLITZ", 1, 10, 10);
  for (int k = 2; k <= 6; ++k) field[static_cast<size_t>(k)] = computerEntry("RECHNER " + std::to_string(k), 20, 30);
  return field;
}

// The in-memory console with checkpoints: a check registered after n keys
// have been scripted runs when the program asks for key n + 1, so a test can
// look at the screen in the middle of a dialog.
class CheckedConsole : public MemoryConsole {
 public:
  void atKeysEnd(std::function<void()> check) { checks_.push_back({keysRead() + keysLeft(), std::move(check)}); }
  size_t checksLeft() const { return checks_.size(); }

  Key readKey() override {
    while (!checks_.empty() && checks_.front().afterKeys == static_cast<size_t>(keysRead())) {
      auto check = std::move(checks_.front().check);
      checks_.erase(checks_.begin());
      check();
    }
    return MemoryConsole::readKey();
  }

 private:
  struct Check {
    size_t afterKeys;
    std::function<void()> check;
  };
  std::vector<Check> checks_;
};

// A race day context on the checked console, with the given starters in
// race.starters[1..].
struct RaceDayFixture {
  CheckedConsole console;
  ScriptedRandom random;
  ScratchFolder folder;
  FaultyFiles files{folder.path()};
  SaveStore store{folder.path(), files};
  ProgramEnv env{console, random, store};
  RaceDayContext ctx{env};

  void setField(const std::vector<RaceEntry>& entries) {
    ctx.race.starterCount = static_cast<int>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      Starter& s = ctx.race.starter(static_cast<int>(i + 1));
      s.entry = entries[i];
      s.fieldNumber = static_cast<int>(i + 1);
    }
  }
};

}  // namespace korven::testing
