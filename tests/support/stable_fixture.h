// A stable management program on the in-memory console with scripted
// draws: the game state of a new game, the week state set by hand, and
// small helpers for the draws the week makes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/gamestate.h"
#include "common/screen.h"
#include "management/context.h"
#include "support/fixtures.h"

namespace korven::testing {

// r values that give a wanted result of floor(r * n).
inline double pick(int result, int n) { return (result + 0.5) / n; }
// Day event e (1..6) from floor(r * 6) + 1.
inline double eventDraw(int e) { return pick(e - 1, 6); }
// Daily form drift: floor(r * 3) = 0 stays, 1 rises, 2 falls.
constexpr double driftStay = 0.1;
constexpr double driftUp = 0.5;
constexpr double driftDown = 0.9;
// Chance event c = floor(r * 10) + 1; 0.9 gives c = 10, nothing happens.
constexpr double chanceNothing = 0.9;

class StableTest : public ::testing::Test {
 protected:
  TestEnv t;
  MemoryConsole& con = t.console;
  ScriptedRandom& rnd = t.random;
  ManagementContext ctx{t.env};

  void SetUp() override { con.setKeyLimit(2000); }

  // A new game; player p is called "SPIELER p" style names of given texts.
  void newGame(int players) {
    std::array<NewPlayer, maxPlayers> names{{{"ANNA", padName("BLITZ")},
                                             {"BERND", padName("DONNER")},
                                             {"CARLA", padName("WIND")},
                                             {"DIETER", padName("STURM")}}};
    startNewGame(ctx.state, names, players);
    ctx.week.day = 1;
    ctx.week.currentPlayer = 1;
  }

  // The status screen as the week start draws it.
  void drawStatusScreen() {
    drawStatusFrames(ctx);
    paintStatusPanels(ctx);
    drawStatusLabels(ctx);
  }

  Player& player(int p = 1) { return ctx.state.player(p); }
  Horse& horse(int slot, int p = 1) { return ctx.state.horse(p, slot); }
  Jockey& jockey(int slot, int p = 1) { return ctx.state.jockey(p, slot); }

  // Adds a plain healthy horse to player p.
  Horse& addPlainHorse(const std::string& name, int p = 1) {
    Player& pl = player(p);
    pl.horseCount += 1;
    Horse& h = horse(pl.horseCount, p);
    h = Horse{};
    h.name = padName(name);
    h.value = 10;
    h.form = 5;
    h.trueForm = 5;
    h.strength = 50;
    h.condition = 25;
    h.health = 99;
    return h;
  }

  std::pair<int, int> colours(int row, int column) { return con.colours(row, column); }
  // The screen text at a place, as long as the expected UTF-8 text is in cells.
  std::string textLike(int row, int column, const std::string& expected) {
    int cells = 0;
    for (unsigned char ch : expected)
      if ((ch & 0xC0) != 0x80) ++cells;
    return con.text(row, column, cells);
  }
  // After a run stopped for want of keys: an empty message panel again.
  void kitReset() { ctx.kit.clear(stablePanel); }
  static std::pair<int, int> c(int fg, int bg) { return {fg, bg}; }
};

// Runs code that waits for more keys than are scripted; the screen can then
// be read where it stopped.
#define RUN_UNTIL_KEYS_RUN_OUT(statement) EXPECT_THROW(statement, ::korven::KeyScriptExhausted)

}  // namespace korven::testing
