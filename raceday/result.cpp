#include <algorithm>

#include "common/numbers.h"
#include "common/text.h"
#include "raceday/context.h"

namespace korven {

namespace {

// The starter that took a place, or none when the race left the place empty.
Starter* starterAtPlace(RaceState& race, int place) {
  for (int k = 1; k <= race.starterCount; ++k)
    if (race.starter(k).finishPlace == place) return &race.starter(k);
  return nullptr;
}

// A player's entry is numbered by its letter "A".."H"; a computer entry ("X")
// has no number.
int entryNumber(const RaceEntry& entry) {
  const size_t at = entry.entryLetter.find_first_not_of(' ');
  if (at == std::string::npos) return 0;
  const char c = entry.entryLetter[at];
  return c >= 'A' && c <= 'H' ? c - 'A' + 1 : 0;
}

// The jockey slot of the player who rode the entry, 0 when the entry is not
// his.
int riderOf(const GameState& state, int player, const RaceEntry& entry) {
  const int number = entryNumber(entry);
  if (number == 0) return 0;
  for (int j = 1; j <= jockeysPerPlayer; ++j)
    if (state.jockey(player, j).rideEntry == number) return j;
  return 0;
}

// The change of a value with its word for a fall or a rise.
enum class Whose { Horse, Jockey, Trainer };
ScreenText changeText(Whose whose, int change) {
  const bool fall = change < 0;
  const Text* label = nullptr;
  switch (whose) {
    case Whose::Horse: label = fall ? &"Wertminderung: "_t : &"Wertsteigerung: "_t; break;
    case Whose::Jockey: label = fall ? &"Wertminderung Jockey: "_t : &"Wertsteigerung Jockey: "_t; break;
    case Whose::Trainer: label = fall ? &"Wertminderung Trainer: "_t : &"Wertsteigerung Trainer: "_t; break;
  }
  return *label + numberText(static_cast<float>(change));
}

void showResultTable(RaceDayContext& ctx) {
  Kit& kit = ctx.kit;
  kit.setColor(7, 0);
  ctx.con.clearScreen();
  kit.setColor(0, 7);
  kit.drawBox(1, 1, 42, 12);
  kit.drawBox(1, 45, 32, 12);
  kit.drawBox(15, 12, 55, 5);
  kit.printAt(2, 2, "Platz                      Gewinn    Quote"_t);
  kit.printAt(17, 14, "Pferd              Wert  Kraft  Kon  St  Sp  En  Ges"_t);
  const std::vector<PlaceResult>& places = ctx.outcome.places;
  for (int m = 1; m <= static_cast<int>(places.size()); ++m) {
    const PlaceResult& place = places.at(static_cast<size_t>(m - 1));
    kit.printAt(m + 3, 4, formatPattern("#", {static_cast<double>(m)}));
    kit.printAt(m + 3, 8, place.name);
    if (!place.taken) continue;
    if (place.dropped) {
      kit.printAt(m + 3, 28, "ausgeschieden"_t);
    } else {
      // English sets the prize's thousands apart, in the same cells.
      const bool english = ctx.con.language() == Language::English;
      kit.printAt(m + 3, 28, formatPattern(english ? "##,###" : "######", {place.prize}));
      kit.printAt(m + 3, 35, "DM  1:"_t);
      // English odds stand the other way round: "11:1".
      if (ctx.con.language() == Language::English) kit.printAt(m + 3, 39, formatPattern("##", {place.odds}) + ":1");
      else kit.printAt(m + 3, 41, formatPattern("##", {place.odds}));
    }
  }
}

// The place of the entry each of the player's horses ran as, by slot; 0 for
// a horse that did not run. Each entry of his is settled once, with a horse
// of his that bears its name; a starter of another owner with the same name,
// such as a computer horse, never touches his stable. Of two horses of one
// name the entry goes to the one whose value and true form it carries, which
// the race does not change; only where those are alike too is either taken.
std::array<int, horsesPerPlayer + 1> placesOfStable(RaceDayContext& ctx, int p) {
  RaceState& race = ctx.race;
  std::array<int, horsesPerPlayer + 1> places{};
  std::array<bool, maxStarters + 1> taken{};
  for (const bool sameValues : {true, false}) {
    for (int m = 1; m <= race.starterCount; ++m) {
      const Starter* s = starterAtPlace(race, m);
      if (taken.at(static_cast<size_t>(m)) || s == nullptr || riderOf(ctx.state, p, s->entry) == 0) continue;
      for (int slot = 1; slot <= ctx.state.player(p).horseCount; ++slot) {
        const Horse& horse = ctx.state.horse(p, slot);
        if (places.at(static_cast<size_t>(slot)) != 0 || horse.name != race.finishName.at(static_cast<size_t>(m))) continue;
        if (sameValues && (horse.value != s->entry.value || horse.trueForm != s->entry.trueForm)) continue;
        places.at(static_cast<size_t>(slot)) = m;
        taken.at(static_cast<size_t>(m)) = true;
        break;
      }
    }
  }
  return places;
}

// The prize and every change for a horse that ran as the player's entry,
// ridden by his jockey in the given slot, made to the game.
OwnerResult settleHorse(RaceDayContext& ctx, int p, int slot, int m, const Starter& s, int riderSlot) {
  Player& player = ctx.state.player(p);
  Horse& horse = ctx.state.horse(p, slot);
  OwnerResult o;
  o.player = p;
  o.slot = slot;
  o.place = m;
  o.dropped = s.droppedOut != 0;
  if (!o.dropped) {
    o.prize = placePrize(ctx, m);
    player.cash += o.prize;
  }

  int change = -20;
  int jockeyChange = -20;
  int trainerChange = -10;
  if (!o.dropped) {
    change = valueChange(ctx.race.starterCount, m, expectedPlace(ctx, s), s.entry.odds);
    jockeyChange = change;
    // The trainer's draw, the only one after the race: one per horse that
    // ran home, in the order of the owner blocks (players, then their
    // horses' slots), all taken when the race is settled, before the key of
    // the end notice, and none when its screens are shown again after a stop.
    trainerChange = floorInt(ctx.r() * change + 1);
  }
  o.valueChange = change;
  horse.value = std::clamp(horse.value + static_cast<float>(change), 1.0f, 100.0f);

  const float oldStrength = horse.strength;
  const int strengthLoss = floorInt(oldStrength - s.entry.strength);
  // A horse that ran itself out drops out with its strength below 0; the
  // stable takes it back at 0, never below its range. The loss shown is the
  // race's own, the one the health loss below is reckoned from.
  horse.strength = std::clamp(s.entry.strength, 0.0f, 100.0f);
  o.strengthLoss = strengthLoss;

  horse.condition = s.entry.condition;
  horse.startSkill = s.entry.startSkill;
  horse.sprintSkill = s.entry.sprintSkill;
  horse.endSpurtSkill = s.entry.endSpurtSkill;

  // A horse without strength before the race has no share of it to lose.
  const int strengthShare = oldStrength >= 1 ? floorInt(strengthLoss * 50.0 / oldStrength) : 0;
  o.healthLoss = saturatingAdd(strengthShare + 10LL, floorInt(horse.racesRun));
  horse.health = std::clamp(horse.health - static_cast<float>(o.healthLoss), 0.0f, 100.0f);

  if (jockeyChange >= 0) jockeyChange = floorInt(jockeyChange / 2.0);
  Jockey& rider = ctx.state.jockey(p, riderSlot);
  rider.value = std::clamp(rider.value + static_cast<float>(jockeyChange), 1.0f, 100.0f);
  o.jockeyChange = jockeyChange;
  o.trainerChange = trainerChange;
  player.trainerValue = std::clamp(player.trainerValue + static_cast<float>(trainerChange), 1.0f, 100.0f);

  o.value = horse.value;
  o.strength = horse.strength;
  o.condition = horse.condition;
  o.startSkill = horse.startSkill;
  o.sprintSkill = horse.sprintSkill;
  o.endSpurtSkill = horse.endSpurtSkill;
  o.health = horse.health;
  return o;
}

// One owner block, until a key.
void showOwnerBlock(RaceDayContext& ctx, const OwnerResult& o) {
  Kit& kit = ctx.kit;
  const std::string& name = ctx.outcome.places.at(static_cast<size_t>(o.place - 1)).name;
  const auto line = [&kit](int row, int column, const ScreenText& text) { kit.printAt(row, column, kit.text(text)); };
  line(3, 46, "Besitzer: "_t + ctx.state.player(o.player).name);
  kit.printAt(4, 46, name);
  if (o.dropped) {
    kit.printAt(5, 46, "ist ausgeschieden."_t);
  } else {
    line(5, 46, "hat als"_t + numberText(static_cast<float>(o.place)) + ". das Ziel erreicht."_t);
    kit.printAt(6, 46, "Dies ergibt eine Gewinnsumme"_t);
    line(7, 46, "von DM"_t + money(o.prize));
  }
  kit.printAt(19, 14, name);
  line(8, 46, changeText(Whose::Horse, o.valueChange));
  kit.printAt(19, 33, formatPattern("####", {o.value}));
  line(9, 46, "Kraftverlust: "_t + numberText(static_cast<float>(o.strengthLoss)));
  kit.printAt(19, 41, formatPattern("##", {o.strength}));
  kit.printAt(19, 47, formatPattern("##  ##  ##  ##", {o.condition, o.startSkill, o.sprintSkill, o.endSpurtSkill}));
  line(10, 46, "Gesundheit: -"_t + numberText(static_cast<float>(o.healthLoss)));
  kit.printAt(19, 63, formatPattern("##", {o.health}));
  line(11, 46, changeText(Whose::Jockey, o.jockeyChange));
  line(12, 46, changeText(Whose::Trainer, o.trainerChange));
  kit.printAt(13, 46, pressKeyPromptShort);
  kit.waitKey();
  for (int row = 2; row <= 13; ++row) kit.printAt(row, 46, blanks(32));
  kit.printAt(19, 14, blanks(52));
}

}  // namespace

int expectedPlace(const RaceDayContext& ctx, const Starter& starter) {
  if (ctx.state.startRule == StartRule::Favourites) return starter.startPosition;
  return ctx.race.starterCount + 1 - starter.startPosition;
}

float placePrize(const RaceDayContext& ctx, int place) {
  static constexpr int percent[] = {0, 45, 25, 15, 10, 5, 0, 0, 0};
  if (place < 1 || place > maxStarters) return 0;
  return static_cast<float>(std::round(static_cast<double>(ctx.racePurse) * percent[place] / 100.0));
}

int valueChange(int starterCount, int place, int expected, float odds) {
  return floorInt((5.0 * (starterCount - place) + (expected - place) * static_cast<double>(odds)) / 10.0);
}

bool settleRace(RaceDayContext& ctx) {
  SettledRace& outcome = ctx.outcome;
  if (ctx.settlement != Settlement::Open) return true;
  RaceState& race = ctx.race;
  outcome.places.clear();
  for (int m = 1; m <= race.starterCount; ++m) {
    PlaceResult place;
    place.name = race.finishName.at(static_cast<size_t>(m));
    if (const Starter* s = starterAtPlace(race, m)) {
      place.taken = true;
      place.field = s->fieldNumber;
      place.dropped = s->droppedOut != 0;
      place.prize = placePrize(ctx, m);
      place.odds = s->entry.odds;
    }
    outcome.places.push_back(place);
  }
  outcome.owners.clear();
  for (int p = 1; p <= ctx.state.playerCount; ++p) {
    const std::array<int, horsesPerPlayer + 1> places = placesOfStable(ctx, p);
    for (int slot = 1; slot <= ctx.state.player(p).horseCount; ++slot) {
      const int m = places.at(static_cast<size_t>(slot));
      if (m == 0) continue;
      const Starter& s = *starterAtPlace(race, m);
      outcome.owners.push_back(settleHorse(ctx, p, slot, m, s, riderOf(ctx.state, p, s.entry)));
    }
  }
  ctx.settlement = Settlement::Places;
  settleAllBets(ctx);
  return saveSettledRace(ctx);
}

void showRaceResult(RaceDayContext& ctx) {
  Kit& kit = ctx.kit;
  // The end notice stands on the race screen: at the race's end, and after a
  // stop that comes back to it. A race whose save had to be tried again, or
  // one taken up from an older save, begins with the notice box.
  const bool raceShown = ctx.takenUpAt ? ctx.screenTakenUp && ctx.outcome.onRaceScreen : settleRace(ctx);
  if (raceShown) {
    kit.printAt(19, 2, "RENNEN BEENDET"_t);
    kit.printAt(20, 2, "BITTE TASTE DRÜCKEN."_t);
    kit.waitKey();
  }

  kit.setColor(7, 0);
  ctx.con.clearScreen();
  kit.setColor(1, 3);
  kit.drawBox(5, 19, 42, 9);
  kit.printAt(7, 22, "Alle Pferde haben das Rennen beendet."_t);
  kit.printAt(9, 22, "  Kassieren Sie Ihre Siegprämie und"_t);
  kit.printAt(11, 22, "  holen Sie sich den Wettgewinn ab."_t);
  kit.printAt(13, 22, "    Falls Sie gewonnen haben ..."_t);
  kit.waitKey();

  showResultTable(ctx);
  for (const OwnerResult& o : ctx.outcome.owners) {
    ctx.con.setAsker(o.player);
    showOwnerBlock(ctx, o);
  }
  ctx.con.setAsker(KeyOffer::anyone);
}

}  // namespace korven
