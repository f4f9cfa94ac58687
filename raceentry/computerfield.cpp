// Computer horses fill the field up to six starters.
#include <algorithm>
#include <array>

#include "common/numbers.h"
#include "raceentry/context.h"

namespace korven {

// Slot 0 is a filler so that c indexes directly; at() throws for a number outside the table.
const std::string& computerHorseName(int c) {
  static const std::array<std::string, computerNameCount + 1> names{
      "",
      "WEIGHTWATCHER  ",
      "GRETEL         ",
      "RUMPELSTILZCHEN",
      "LIGHTING FLASH ",
      "GOOD BOY       ",
      "MONEY MAKER    ",
      "DAGOBERT DUCK  ",
      "AQUAMARIN      ",
      "BUSINESS MAN   ",
      "FLOTTE LOTTE   ",
  };
  return names.at(static_cast<size_t>(c));
}

// Computer horses take the entry numbers after the players': with four player entries they become
// 5 and 6. The raised prize stays in the game state, so it is saved with the game.
void addComputerField(RaceEntryContext& ctx) {
  if (ctx.playerEntryCount >= minStarters) {
    ctx.computerEntryCount = 0;
    return;
  }
  ctx.computerEntryCount = minStarters - ctx.playerEntryCount;
  GameState& st = ctx.state;
  // A field of computer horses is worth at least this much to race for.
  if (st.prizeUnits < 30) st.prizeUnits = 30;
  // Lies between 30 and 50, as the prize has just been raised to at least 30.
  const int cap = std::min(st.prizeUnits, 50);

  for (int s = 1; s <= ctx.computerEntryCount; ++s) {
    RaceEntry& e = ctx.field.at(static_cast<size_t>(ctx.playerEntryCount + s));
    e.present = 1;
    // With a prize of 30, a draw of 0.5 gives 0.5 * 15 + 10 = 17.5, so a value of 17.
    e.value = static_cast<float>(floorInt(ctx.r() * (st.prizeUnits - 15) + 10));
    e.trueForm = static_cast<float>(floorInt(ctx.r() * 10 + 1));
    // The base of 40 is the least strength and condition with which refusalOf lets a player's
    // horse run.
    e.strength = static_cast<float>(floorInt(ctx.r() * cap + 40));
    e.condition = static_cast<float>(floorInt(ctx.r() * cap + 40));
    e.startSkill = static_cast<float>(floorInt(ctx.r() * 11));
    e.sprintSkill = static_cast<float>(floorInt(ctx.r() * 11));
    e.endSpurtSkill = static_cast<float>(floorInt(ctx.r() * 11));
    e.entryLetter = "X";
    // Ten names for at most six horses: the redraw always ends.
    int c = floorInt(ctx.r() * 10) + 1;
    while (ctx.computerNameUsed.at(static_cast<size_t>(c))) c = floorInt(ctx.r() * 10) + 1;
    // Marked at once, so the next horse cannot draw the same name.
    ctx.computerNameUsed.at(static_cast<size_t>(c)) = true;
    e.name = computerHorseName(c);
    e.jockeyValue = static_cast<float>(floorInt(ctx.r() * 90 + 10));
    e.jockeyTrueForm = static_cast<float>(floorInt(ctx.r() * 10 + 1));
    // A player's entry holds its horse's name here instead.
    e.controlMark = computerMark;
  }
}

}  // namespace korven
