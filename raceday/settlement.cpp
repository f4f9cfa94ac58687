#include "common/cp437.h"
#include "common/numbers.h"
#include "raceday/context.h"

namespace korven {

namespace {

std::string num(double value) { return numberText(static_cast<float>(value)); }

// The starter that took the place, or none.
const Starter* starterAt(const RaceState& race, int place) {
  if (place > race.starterCount) return nullptr;
  for (int k = 1; k <= race.starterCount; ++k)
    if (race.starter(k).finishPlace == place) return &race.starter(k);
  return nullptr;
}

// True when the starter chosen in the bet menu took the place; a namesake
// at that place does not count. In a forecast every place counts as the
// result lists it, that of a horse that dropped out too.
bool tookPlace(const RaceState& race, int place, int chosen) {
  const Starter* s = starterAt(race, place);
  return chosen != 0 && s != nullptr && s->fieldNumber == chosen;
}

// For a win or place bet a place counts only when its horse ran home: a
// horse that dropped out holds a place, but never wins such a bet.
bool finishedAt(const RaceState& race, int place, int chosen) {
  return tookPlace(race, place, chosen) && starterAt(race, place)->droppedOut == 0;
}

void lines(Kit& kit, std::initializer_list<std::string> texts) {
  int row = 16;
  for (const std::string& t : texts) kit.printAt(row++, 14, t);
}

// Settles one bet on screen; returns the payout in DM (a hit may pay 0),
// or a negative number when the bet is lost.
constexpr double lost = -1;

double settle(RaceDayContext& ctx, const Bet& bet, double stake) {
  Kit& kit = ctx.kit;
  const RaceState& race = ctx.race;
  const std::string won = "Gratuliere, Sie haben gewonnen!!!";
  switch (bet.betForm) {
    case 1: {
      kit.printAt(7, 46, "Wettform: SIEG");
      kit.printAt(9, 46, bet.betHorse);
      if (!finishedAt(race, 1, bet.betStarter)) return lost;
      const double odds = race.finishOdds.at(1);
      const double payout = stake * odds;
      lines(kit, {won, "Bei einem Wetteinsatz von DM " + num(stake), "und einer Quote von 1:" + num(odds),
                  "bekommen Sie DM" + num(payout) + " ausgezahlt."});
      return payout;
    }
    case 2: {
      kit.printAt(7, 46, "Wettform: PLATZ");
      kit.printAt(9, 46, bet.betHorse);
      int q = 0;
      if (finishedAt(race, 2, bet.betStarter)) q = 2;
      else if (finishedAt(race, 3, bet.betStarter)) q = 3;
      if (q == 0) return lost;
      const double odds = race.finishOdds.at(static_cast<size_t>(q));
      const double payout = std::floor(stake * odds / 2);
      lines(kit, {won, "Bei einem Wetteinsatz von DM" + num(stake), "und einer Quote von 2:" + num(odds),
                  "bekommen Sie DM" + num(payout) + " ausgezahlt."});
      return payout;
    }
    case 3: {
      kit.printAt(7, 46, "Wettform: EINLAUF");
      for (int i = 1; i <= 3; ++i) kit.printAt(8 + i, 46, bet.forecastHorses.at(static_cast<size_t>(i)));
      int inPlace = 0;
      int inFirstThree = 0;
      for (int i = 1; i <= 3; ++i) {
        const int horse = bet.forecastStarters.at(static_cast<size_t>(i));
        if (tookPlace(race, i, horse)) ++inPlace;
        if (tookPlace(race, 1, horse) || tookPlace(race, 2, horse) || tookPlace(race, 3, horse)) ++inFirstThree;
      }
      const std::string right = "Gratuliere, Sie haben den richtigen Einlauf";
      if (inPlace == 3) {
        lines(kit, {right, "vorhergesagt. Sie erhalten das 20-fache Ihres", "Wetteinsatzes: DM " + num(20 * stake)});
        return 20 * stake;
      }
      if (inPlace == 2) {
        lines(kit, {right, "von zwei Pferden vorhergesagt. Sie erhalten das",
                    "10-fache Ihres Wetteinsatzes: DM " + num(10 * stake)});
        return 10 * stake;
      }
      if (inFirstThree == 3) {
        lines(kit, {"Gratuliere, Sie haben alle drei Pferde richtig", "vorhergesagt. Sie erhalten das 5-fache Ihres",
                    "Wetteinsatzes: DM " + num(5 * stake)});
        return 5 * stake;
      }
      if (inFirstThree == 2) {
        lines(kit, {"Gratuliere, Sie haben zwei von drei Pferden richtig",
                    "vorhergesagt. Sie erhalten das 3-fache Ihres", "Wetteinsatzes: DM " + num(3 * stake)});
        return 3 * stake;
      }
      return lost;
    }
    default:
      return lost;
  }
}

}  // namespace

void settleBets(RaceDayContext& ctx) {
  Kit& kit = ctx.kit;
  kit.setColor(0, 7);
  kit.printAt(17, 14, blanks(52));
  for (int p = 1; p <= ctx.state.playerCount; ++p) {
    Player& player = ctx.state.player(p);
    Bet& bet = ctx.bets.at(static_cast<size_t>(p));
    kit.printAt(3, 46, player.name);
    bet.stake = stakeInDm(bet.stake);
    if (bet.stake == 0) {
      kit.printAt(4, 46, "hat nicht gewettet.");
      kit.printAt(5, 46, pressKeyShort);
      kit.waitKey();
    } else {
      kit.printAt(5, 46, "Wetteinsatz: " + num(bet.stake) + " DM");
      const double payout = settle(ctx, bet, bet.stake);
      if (payout >= 0) {
        player.cash = static_cast<float>(player.cash + payout);
      } else {
        kit.printAt(16, 14, "Leider haben Sie nicht gewonnen.");
        kit.printAt(17, 14, "Vielleicht haben Sie das nächste Mal mehr Glück."_cp437);
      }
      kit.printAt(20, 14, pressKeyShort);
      kit.waitKey();
    }
    for (int row = 2; row <= 13; ++row) kit.printAt(row, 46, blanks(32));
    for (int row = 16; row <= 20; ++row) kit.printAt(row, 14, blanks(53));
  }
}

}  // namespace korven
