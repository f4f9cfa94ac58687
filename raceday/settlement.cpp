/*
 * Works out each player's bet against the finished race, pays the winnings into the player's cash
 * and shows the results one player at a time. Reckoning and showing are separate: settleAllBets
 * fills ctx.outcome.bets and pays, while settleBets draws its screens from those stored outcomes.
 * The shared ctx.settlement marks the paying as done, so a race taken up after a stop is shown
 * without paying again. settleRace calls settleAllBets before it saves, which puts the payouts
 * into the same save as the race.
 */
#include "common/numbers.h"
#include "common/text.h"
#include "raceday/context.h"

namespace korven {

namespace {

std::string num(double value) { return numberText(static_cast<float>(value)); }

// English writes odds the other way round, as its betting does: 11:1 where
// German says 1:11, and 11:2 for a place bet's half.
ScreenText odds(double value, int stake) {
  // German gets the bare number because the caller's text already ends in "1:" or "2:"; for 11 and
  // a stake of 2 English gets "11:2".
  return ScreenText::perLanguage(num(value), num(value) + ":" + std::to_string(stake));
}

// The starter that took the place, or none.
const Starter* starterAt(const RaceState& race, int place) {
  // settle asks for places up to 3 whatever the size of the field, so with two starters place 3
  // has nobody.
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
  // Field numbers start at 1, so a chosen 0 means no horse and matches nothing.
  return chosen != 0 && s != nullptr && s->fieldNumber == chosen;
}

// For a win or place bet a place counts only when its horse ran home: a
// horse that dropped out holds a place, but never wins such a bet.
bool finishedAt(const RaceState& race, int place, int chosen) {
  // The order matters: tookPlace has already found a starter at this place, so the pointer is not
  // null when droppedOut is read.
  return tookPlace(race, place, chosen) && starterAt(race, place)->droppedOut == 0;
}

void lines(Kit& kit, std::initializer_list<ScreenText> texts) {
  // Texts run down from row 16 and the key prompt stands on row 20, so at most four fit.
  int row = 16;
  for (const ScreenText& t : texts) kit.printAt(row++, 14, kit.text(t));
}

// One player's bet against the result: what it wins, in DM.
BetOutcome settle(const RaceState& race, const Bet& bet, float stake) {
  BetOutcome out;
  out.form = bet.betForm;
  out.stake = stake;
  // Without a stake the outcome keeps its initial result and names no horses; only form and stake
  // are filled in.
  if (stake == 0) return out;
  out.result = BetResult::Lost;
  switch (bet.betForm) {
    case BetForm::Win:
      // The field number is kept beside the name because nameOutcome finds the names again from it
      // after a stop.
      out.fields[1] = bet.betStarter;
      out.horses[1] = bet.betHorse;
      if (finishedAt(race, 1, bet.betStarter)) {
        out.result = BetResult::Win;
        out.odds = race.finishOdds.at(1);
        // The stake is not added on top: 100 DM at odds of 11 pay 1100.
        out.payout = static_cast<double>(stake) * out.odds;
      }
      break;
    case BetForm::Place: {
      out.fields[1] = bet.betStarter;
      out.horses[1] = bet.betHorse;
      // q is the place the horse took, 2 or 3, or 0 for neither; it also picks the odds.
      int q = 0;
      if (finishedAt(race, 2, bet.betStarter)) q = 2;
      else if (finishedAt(race, 3, bet.betStarter)) q = 3;
      if (q != 0) {
        out.result = BetResult::Place;
        out.odds = race.finishOdds.at(static_cast<size_t>(q));
        // Half the odds are paid and a broken DM is dropped: 75 at odds of 5 gives 187.5, paid as
        // 187.
        out.payout = std::floor(static_cast<double>(stake) * out.odds / 2);
      }
      break;
    }
    case BetForm::Forecast: {
      // A horse at its exact place raises both counts, one elsewhere in the first three only the
      // second. Picks 4, 7, 2 against a result of 4, 2, 7 give 1 and 3, which pays five times the
      // stake.
      int inPlace = 0;
      int inFirstThree = 0;
      for (int i = 1; i <= 3; ++i) {
        const int horse = bet.forecastStarters.at(static_cast<size_t>(i));
        out.fields.at(static_cast<size_t>(i)) = horse;
        out.horses.at(static_cast<size_t>(i)) = bet.forecastHorses.at(static_cast<size_t>(i));
        if (tookPlace(race, i, horse)) ++inPlace;
        if (tookPlace(race, 1, horse) || tookPlace(race, 2, horse) || tookPlace(race, 3, horse)) ++inFirstThree;
      }
      struct Hit {
        bool hit;
        BetResult result;
        int times;
      };
      // The first hit ends the search, so the better result must stand first: with inPlace and
      // inFirstThree both 2 the bet pays tenfold, not threefold. One horse right matches no row
      // and stays Lost.
      for (const Hit& h : {Hit{inPlace == 3, BetResult::ExactOrder, 20}, Hit{inPlace == 2, BetResult::TwoInPlace, 10},
                           Hit{inFirstThree == 3, BetResult::AllThree, 5}, Hit{inFirstThree == 2, BetResult::TwoOfThree, 3}}) {
        if (!h.hit) continue;
        out.result = h.result;
        out.payout = h.times * static_cast<double>(stake);
        break;
      }
      break;
    }
    case BetForm::None:
      break;
  }
  return out;
}

// Shows one bet's form, horses and result; true when it won.
bool showBet(Kit& kit, const BetOutcome& bet) {
  const Text& won = "Gratuliere, Sie haben gewonnen!!!"_t;
  const Text& right = "Gratuliere, Sie haben den richtigen Einlauf"_t;
  const Text& stakeAndPayout = "Wetteinsatzes: DM "_t;
  const Text& paid = "bekommen Sie DM"_t;
  switch (bet.form) {
    case BetForm::Win: kit.printAt(7, 46, "Wettform: SIEG"_t); break;
    case BetForm::Place: kit.printAt(7, 46, "Wettform: PLATZ"_t); break;
    case BetForm::Forecast: kit.printAt(7, 46, "Wettform: EINLAUF"_t); break;
    case BetForm::None: break;
  }
  if (bet.form == BetForm::Win || bet.form == BetForm::Place) kit.printAt(9, 46, bet.horses[1]);
  if (bet.form == BetForm::Forecast)
    for (int i = 1; i <= 3; ++i) kit.printAt(8 + i, 46, bet.horses.at(static_cast<size_t>(i)));
  switch (bet.result) {
    case BetResult::Win:
      lines(kit, {won, "Bei einem Wetteinsatz von DM "_t + money(bet.stake), "und einer Quote von 1:"_t + odds(bet.odds, 1),
                  paid + money(bet.payout) + " ausgezahlt."_t});
      return true;
    case BetResult::Place:
      lines(kit, {won, "Bei einem Wetteinsatz von DM"_t + money(bet.stake), "und einer Quote von 2:"_t + odds(bet.odds, 2),
                  paid + money(bet.payout) + " ausgezahlt."_t});
      return true;
    case BetResult::ExactOrder:
      lines(kit, {right, "vorhergesagt. Sie erhalten das 20-fache Ihres"_t, stakeAndPayout + money(bet.payout)});
      return true;
    case BetResult::TwoInPlace:
      lines(kit, {right, "von zwei Pferden vorhergesagt. Sie erhalten das"_t,
                  "10-fache Ihres Wetteinsatzes: DM "_t + money(bet.payout)});
      return true;
    case BetResult::AllThree:
      lines(kit, {"Gratuliere, Sie haben alle drei Pferde richtig"_t, "vorhergesagt. Sie erhalten das 5-fache Ihres"_t,
                  stakeAndPayout + money(bet.payout)});
      return true;
    case BetResult::TwoOfThree:
      lines(kit, {"Gratuliere, Sie haben zwei von drei Pferden richtig"_t,
                  "vorhergesagt. Sie erhalten das 3-fache Ihres"_t, stakeAndPayout + money(bet.payout)});
      return true;
    // Nothing is printed for a lost bet; settleBets writes its consolation on the same rows when
    // this returns false.
    default:
      return false;
  }
}

}  // namespace

void settleAllBets(RaceDayContext& ctx) {
  // settleBets calls this again after settleRace, and a stored outcome arrives already marked;
  // going on would pay the winnings twice.
  if (ctx.settlement == Settlement::Bets) return;
  for (int p = 1; p <= ctx.state.playerCount; ++p) {
    Player& player = ctx.state.player(p);
    Bet& bet = ctx.bets.at(static_cast<size_t>(p));
    // The converted stake replaces the one in ctx.bets, so a second pass would convert it again.
    bet.stake = stakeInDm(bet.stake);
    BetOutcome& out = ctx.outcome.bets.at(static_cast<size_t>(p));
    out = settle(ctx.race, bet, bet.stake);
    // A lost bet changes no cash here.
    if (out.result != BetResult::NoBet && out.result != BetResult::Lost)
      player.cash = static_cast<float>(player.cash + out.payout);
  }
  ctx.settlement = Settlement::Bets;
}

void settleBets(RaceDayContext& ctx) {
  // On runRaceDay's path the bets are already settled by now, so this returns at once.
  settleAllBets(ctx);
  Kit& kit = ctx.kit;
  kit.setColor(0, 7);
  // Takes away the heading showResultTable left in the lower box, where the bet texts go.
  kit.printAt(17, 14, blanks(52));
  for (int p = 1; p <= ctx.state.playerCount; ++p) {
    // The key waits of this round belong to player p, until the asker is set back to anyone after
    // the loop.
    ctx.con.setAsker(p);
    const BetOutcome& bet = ctx.outcome.bets.at(static_cast<size_t>(p));
    kit.printAt(3, 46, ctx.state.player(p).name);
    if (bet.result == BetResult::NoBet) {
      kit.printAt(4, 46, "hat nicht gewettet."_t);
      kit.printAt(5, 46, pressKeyPromptShort);
      kit.waitKey();
    } else {
      kit.printAt(5, 46, kit.text("Wetteinsatz: "_t + money(bet.stake) + ScreenText::onlyInGerman(" DM"_t)));
      if (!showBet(kit, bet)) {
        kit.printAt(16, 14, "Leider haben Sie nicht gewonnen."_t);
        kit.printAt(17, 14, "Vielleicht haben Sie das nächste Mal mehr Glück."_t);
      }
      kit.printAt(20, 14, pressKeyPromptShort);
      kit.waitKey();
    }
    // Both areas are blanked so that nothing of a longer result stays beside the next player's,
    // whose block may fill only rows 3 to 5.
    for (int row = 2; row <= 13; ++row) kit.printAt(row, 46, blanks(32));
    for (int row = 16; row <= 20; ++row) kit.printAt(row, 14, blanks(53));
  }
  ctx.con.setAsker(KeyOffer::anyone);
}

}  // namespace korven
