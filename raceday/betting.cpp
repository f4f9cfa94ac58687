#include "common/cp437.h"
#include "common/numbers.h"
#include "raceday/context.h"

namespace korven {

namespace {

constexpr int stakeWidth = 6;  // up to column 67, so an accepted stake is blanked with its prompt
constexpr float maxStake = 50;  // thousand DM
constexpr std::string_view formQuestion = "Welche Wettform möchten Sie, "_cp437;
// The last column the dialog writes in: the form question ends there with a
// name of full length, beyond the stake field.
constexpr int dialogEnd = 20 + static_cast<int>(formQuestion.size()) + nameLength - 1;

void say(Kit& kit, int row, int column, std::string_view text) { kit.printAt(row, column, 14, 1, text); }
void blankOut(Kit& kit, int row, int column, int count) { say(kit, row, column, blanks(static_cast<size_t>(count))); }

int pickStarter(RaceDayContext& ctx) {
  // The menu lies over the names of the odds table.
  return ctx.kit.menuDown(1, 6, 3, ctx.race.starterCount);
}

// A refused stake's message over the prompt, and nothing left beside it of
// the prompt or of the typed stake.
void refuseStake(Kit& kit, std::string_view message) {
  constexpr int stakeEnd = 62 + stakeWidth;
  say(kit, 21, 20, message);
  const int end = 20 + static_cast<int>(message.size());
  if (end < stakeEnd) blankOut(kit, 21, end, stakeEnd - end);
}

// Asks for the stake until one within the cash and the limit is typed; the
// prompts and their blanking differ slightly between the bet forms.
float askStake(RaceDayContext& ctx, int p, bool forecast) {
  Kit& kit = ctx.kit;
  const float cash = ctx.state.player(p).cash;
  for (;;) {
    say(kit, 21, 20,
        forecast ? "Wieviel möchten Sie riskieren (in TDM)? -> "_cp437 : "Wieviel möchten Sie riskieren (in TDM)? ->"_cp437);
    const float stake = readStake(ctx, 21, 62);
    if (stakeInDm(stake) > cash) {
      refuseStake(kit, "Soviel Geld haben Sie nicht.                 ");
      kit.waitKey();
      blankOut(kit, 21, 20, forecast ? 50 : 49);
    } else if (stake > maxStake) {
      refuseStake(kit, "Der Höchsteinsatz ist 50.000 DM."_cp437);
      kit.waitKey();
      blankOut(kit, 21, 20, forecast ? 48 : 44);
    } else {
      return stake;
    }
  }
}

void placeStake(RaceDayContext& ctx, int p, float stake) {
  ctx.bets.at(static_cast<size_t>(p)).stake = stake;
  Player& player = ctx.state.player(p);
  player.cash = static_cast<float>(player.cash - stakeInDm(stake));
}

void betOnOneHorse(RaceDayContext& ctx, int p, BetForm form) {
  Kit& kit = ctx.kit;
  say(kit, 20, 20, "Auf welches Pferd setzen Sie?");
  const int h = pickStarter(ctx);
  const float stake = askStake(ctx, p, false);
  Bet& bet = ctx.bets.at(static_cast<size_t>(p));
  bet.betForm = form;
  bet.betStarter = ctx.race.starter(h).fieldNumber;
  bet.betHorse = ctx.race.starter(h).entry.name;
  placeStake(ctx, p, stake);
  for (int row = 19; row <= 21; ++row) blankOut(kit, row, 20, dialogEnd + 1 - 20);
}

void betOnForecast(RaceDayContext& ctx, int p) {
  Kit& kit = ctx.kit;
  Bet& bet = ctx.bets.at(static_cast<size_t>(p));
  for (int i = 1; i <= 3; ++i) {
    for (;;) {
      say(kit, 20, 20, "Wählen Sie Platz "_cp437 + numberText(static_cast<float>(i)) + " aus.");
      const int h = pickStarter(ctx);
      int& chosen = ctx.forecastChosen.at(static_cast<size_t>(h));
      if (chosen == 1) {
        say(kit, 20, 20, "Sie haben dieses Pferd bereits gewählt."_cp437);
        kit.waitKey();
        blankOut(kit, 20, 20, 57);
        continue;
      }
      chosen = 1;
      bet.forecastStarters.at(static_cast<size_t>(i)) = ctx.race.starter(h).fieldNumber;
      bet.forecastHorses.at(static_cast<size_t>(i)) = ctx.race.starter(h).entry.name;
      blankOut(kit, 20, 45, 5);
      break;
    }
  }
  const float stake = askStake(ctx, p, true);
  bet.betForm = BetForm::Forecast;
  placeStake(ctx, p, stake);
  for (int row = 19; row <= 21; ++row) blankOut(kit, row, 15, dialogEnd + 1 - 15);
  ctx.forecastChosen.fill(0);
}

}  // namespace

void takeBets(RaceDayContext& ctx) {
  Kit& kit = ctx.kit;
  size_t noMoneyLine = 0;  // length of the no-money line standing at (19, 10)
  for (int p = 1; p <= ctx.state.playerCount; ++p) {
    const Player& player = ctx.state.player(p);
    if (player.cash < 1000) {
      // In whatever colours the previous player left.
      const std::string line = " Leider haben Sie kein Geld um zu wetten, " + player.name;
      kit.printAt(19, 10, line);
      noMoneyLine = line.size();
      kit.waitKey();
      continue;
    }
    // The next question takes the no-money line away, also where the
    // question does not cover it.
    if (noMoneyLine > 0) blankOut(kit, 19, 10, static_cast<int>(noMoneyLine));
    noMoneyLine = 0;
    say(kit, 19, 20, std::string(formQuestion) + player.name);
    kit.menuItems[1] = "SIEG        ";
    kit.menuItems[2] = "PLATZ       ";
    kit.menuItems[3] = "EINLAUF     ";
    kit.menuItems[4] = "KEINE WETTTE";
    const int form = kit.menuDown(1, 18, 3, 4);
    if (form == 4) continue;
    for (int k = 1; k <= ctx.race.starterCount; ++k)
      kit.menuItems.at(static_cast<size_t>(k)) = firstChars(ctx.race.starter(k).entry.name, 15);
    if (form == 3) betOnForecast(ctx, p);
    else betOnOneHorse(ctx, p, form == 1 ? BetForm::Win : BetForm::Place);
  }
}

float readStake(RaceDayContext& ctx, int row, int column) {
  // Digits and one point only (a comma is the point): there is no minus
  // sign, so a stake can never be negative.
  Console& con = ctx.con;
  std::string typed;
  con.printAt(row, column, blanks(stakeWidth));
  for (;;) {
    con.locate(row, column + static_cast<int>(typed.size()));
    con.setCursorVisible(true);
    con.offerKeys(KeyOffer::of(KeyOffer::Kind::NumberField));
    const Key k = con.readKey();
    con.setCursorVisible(false);
    if (k.isControl(keys::enter)) break;
    if (k.isControl(keys::backspace)) {
      if (!typed.empty()) {
        typed.pop_back();
        con.printAt(row, column + static_cast<int>(typed.size()), " ");
      }
      continue;
    }
    if (!k.isCharacter() || static_cast<int>(typed.size()) >= stakeWidth) continue;
    const char c = asTypedInto(k.character(), digitsSet);
    const bool digit = c >= '0' && c <= '9';
    const bool point = c == '.' && typed.find('.') == std::string::npos;
    if (!digit && !point) continue;
    con.printAt(row, column + static_cast<int>(typed.size()), std::string(1, c));
    typed += c;
  }
  con.setCursorVisible(false);
  return parseNumber(typed);
}

}  // namespace korven
