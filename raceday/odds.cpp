#include <algorithm>

#include "common/datafiles.h"
#include "common/ring.h"
#include "common/numbers.h"
#include "common/text.h"
#include "raceday/context.h"

namespace korven {

void loadRaceDay(RaceDayContext& ctx) {
  ctx.state = loadGameState(Program::RaceDay, ctx.env.store);
  RaceField field{};
  readRaceFiles(field, ctx.fieldCount, ctx.env.store);
  RaceState& race = ctx.race;
  race = RaceState{};
  race.starterCount = std::clamp(ctx.fieldCount.starterCount(), 0, maxStarters);
  for (int k = 1; k <= race.starterCount; ++k) {
    race.starter(k).entry = field.at(static_cast<size_t>(k));
    race.starter(k).fieldNumber = k;
  }
  // A race that was run before a stop is never run again: its outcome, or
  // only the end question, is taken up. Lines of any other kind cannot say
  // what was settled, so only the question is left for them.
  if (const auto lines = dueLines(NextProgram::RaceDay, ctx.env.store)) {
    ctx.takenUpAt = readResumePoint(*lines, {ctx.state.playerCount, race.starterCount});
    if (!ctx.takenUpAt || std::holds_alternative<WeekPoint>(*ctx.takenUpAt)) ctx.takenUpAt = EndQuestion{};
    if (const auto* settled = std::get_if<SettledRace>(&*ctx.takenUpAt)) {
      ctx.outcome = *settled;
      ctx.settlement = Settlement::Bets;
      nameOutcome(ctx);
    }
  }
  // The day goes on from its last save, at the very key of a stop.
  ctx.screenTakenUp = takeUpSavedGame(ctx.env);
}

void computeOdds(RaceDayContext& ctx) {
  ctx.racePurse = static_cast<float>(ctx.state.prizeUnits) * 1000.0f;
  RaceState& race = ctx.race;
  int sum = 0;
  for (int k = 1; k <= race.starterCount; ++k) {
    Starter& s = race.starter(k);
    if (s.entry.present == 0) continue;
    // A starter rated below 1 counts as 1, so every starter has odds.
    s.rating = std::max(1, saturatingAdd(floorInt(s.entry.value), floorInt(s.entry.jockeyValue / 10.0)));
    sum = saturatingAdd(sum, s.rating);
  }
  for (int k = 1; k <= race.starterCount; ++k) {
    Starter& s = race.starter(k);
    if (s.entry.present == 0) continue;
    s.entry.odds = static_cast<float>(sum / s.rating);
  }
}

namespace {

// One starter's line from column 20 on: "1:11" in German, "11:1" as
// English betting writes it. Odds of 100 and more take the blank after
// their column instead of pushing the rest of the line aside.
std::string oddsLine(const RaceEntry& e, Language language) {
  const std::string odds = language == Language::English ? formatPattern("##", {e.odds}) + ":1"
                                                          : "1:" + formatPattern("##", {e.odds});
  const std::string rest =
      formatPattern("   ###        ###   ###   ##   ##   ##       ###   ##",
                    {e.value, e.strength, e.condition, e.startSkill, e.sprintSkill, e.endSpurtSkill, e.jockeyValue,
                     e.jockeyTrueForm});
  const size_t over = std::min<size_t>(odds.size() - 4, 2);
  return odds + rest.substr(over);
}

}  // namespace

void showOddsTable(RaceDayContext& ctx) {
  Kit& kit = ctx.kit;
  ctx.con.setColor(0, 7);
  ctx.con.clearScreen();
  kit.setColor(14, 1);
  kit.drawBox(1, 29, 24, 1);
  kit.drawBox(4, 1, 78, 12);
  kit.drawBox(18, 1, 78, 4);
  kit.printAt(2, 31, "W E T T Q U O T E N"_t);
  kit.printAt(5, 3, "PFERD            QUOTE  WERT FORM  KRA   KON   ST   SP   EN     JOCKEY  FORM"_t);
  int n = 0;
  for (int k = 1; k <= ctx.race.starterCount; ++k) {
    const RaceEntry& e = ctx.race.starter(k).entry;
    if (e.present == 0) continue;
    ++n;
    kit.printAt(6 + n, 3, e.name);
    kit.printAt(6 + n, 20, oddsLine(e, ctx.con.language()));
    kit.printAt(6 + n, 34, "?");
  }
}

}  // namespace korven
