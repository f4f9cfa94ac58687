// Small builders for race day tests: starters of the race field and a race
// day context on the in-memory console.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/screen.h"
#include "raceday/context.h"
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
  ProgramEnv env{console, random, folder.path()};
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
