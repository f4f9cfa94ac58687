#include "common/numbers.h"
#include "common/text.h"
#include "raceday/context.h"

namespace korven {

namespace {

constexpr int stakeWidth = 6;  // up to column 67, so an accepted stake is blanked with its prompt
constexpr float maxStake = 50;  // thousand DM
const Text& formQuestion = "Welche Wettform möchten Sie, "_t;
// The last column the dialog writes in: the form question ends there with a
// name of full length, beyond the stake field.
constexpr int dialogEnd = 20 + static_cast<int>(formQuestion.in(Language::German).size()) + nameLength - 1;
// The dialog's three lines beside the form menu, in the odds table's colours:
// the form question, the horse's question, the stake with its refusals.
constexpr Panel betPanel{.row = 19, .column = 20, .width = dialogEnd + 1 - 20, .lineCount = 3, .colours = Colours{14, 1},
                         .frame = {}, .title = {}, .question = {}};
constexpr int stakeLine = 3;

void say(Kit& kit, int row, int column, const ScreenText& text) { kit.printAt(row, column, 14, 1, kit.text(text)); }
void blankOut(Kit& kit, int row, int column, int count) { say(kit, row, column, blanks(static_cast<size_t>(count))); }

constexpr MenuLayout formMenu = Down{.row = 18, .column = 3};
// The menu of the starters lies over the names of the odds table.
constexpr MenuLayout starterMenu = Down{.row = 6, .column = 3};

// A refused stake's message over the prompt, and nothing left beside it of
// the prompt or of the typed stake; after the key the line is blank.
void refuseStake(Kit& kit, const Text& message) {
  constexpr int stakeEnd = 62 + stakeWidth;
  say(kit, 21, 20, message);
  const int end = 20 + static_cast<int>(message.in(Language::German).size());
  if (end < stakeEnd) blankOut(kit, 21, end, stakeEnd - end);
  kit.waitKey();
  kit.blankLine(betPanel, stakeLine);
}

// Asks for the stake until one within the cash and the limit is typed; the
// prompt of a forecast ends with a blank.
float askStake(RaceDayContext& ctx, int p, bool forecast) {
  Kit& kit = ctx.kit;
  const float cash = ctx.state.player(p).cash;
  for (;;) {
    say(kit, 21, 20,
        forecast ? "Wieviel möchten Sie riskieren (in TDM)? -> "_t : "Wieviel möchten Sie riskieren (in TDM)? ->"_t);
    const float stake = readStake(ctx, 21, 62);
    if (stakeInDm(stake) > cash) refuseStake(kit, "Soviel Geld haben Sie nicht.                 "_t);
    else if (stake > maxStake) refuseStake(kit, "Der Höchsteinsatz ist 50.000 DM."_t);
    else return stake;
  }
}

void placeStake(RaceDayContext& ctx, int p, float stake) {
  ctx.bets.at(static_cast<size_t>(p)).stake = stake;
  Player& player = ctx.state.player(p);
  player.cash = static_cast<float>(player.cash - stakeInDm(stake));
}

int pickStarter(RaceDayContext& ctx, const MenuItems& starters) { return ctx.kit.choose(starters, starterMenu); }

void betOnOneHorse(RaceDayContext& ctx, int p, BetForm form, const MenuItems& starters) {
  Kit& kit = ctx.kit;
  say(kit, 20, 20, "Auf welches Pferd setzen Sie?"_t);
  const int h = pickStarter(ctx, starters);
  const float stake = askStake(ctx, p, false);
  Bet& bet = ctx.bets.at(static_cast<size_t>(p));
  bet.betForm = form;
  bet.betStarter = ctx.race.starter(h).fieldNumber;
  bet.betHorse = ctx.race.starter(h).entry.name;
  placeStake(ctx, p, stake);
  kit.clearLines(betPanel);
}

void betOnForecast(RaceDayContext& ctx, int p, const MenuItems& starters) {
  Kit& kit = ctx.kit;
  Bet& bet = ctx.bets.at(static_cast<size_t>(p));
  for (int i = 1; i <= 3; ++i) {
    for (;;) {
      say(kit, 20, 20, "Wählen Sie Platz "_t + numberText(static_cast<float>(i)) + " aus."_t);
      const int h = pickStarter(ctx, starters);
      int& chosen = ctx.forecastChosen.at(static_cast<size_t>(h));
      if (chosen == 1) {
        say(kit, 20, 20, "Sie haben dieses Pferd bereits gewählt."_t);
        kit.waitKey();
        kit.blankLine(betPanel, 2);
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
  kit.clearLines(betPanel);
  ctx.forecastChosen.fill(0);
}

}  // namespace

void takeBets(RaceDayContext& ctx) {
  Kit& kit = ctx.kit;
  size_t noMoneyLine = 0;  // length of the no-money line standing at (19, 10)
  for (int p = 1; p <= ctx.state.playerCount; ++p) {
    ctx.con.setAsker(p);
    const Player& player = ctx.state.player(p);
    if (player.cash < 1000) {
      // In whatever colours the previous player left.
      const std::string line = kit.text(" Leider haben Sie kein Geld um zu wetten, "_t + player.name);
      kit.printAt(19, 10, line);
      noMoneyLine = line.size();
      kit.waitKey();
      continue;
    }
    // The next question takes the no-money line away, also where the
    // question does not cover it.
    if (noMoneyLine > 0) blankOut(kit, 19, 10, static_cast<int>(noMoneyLine));
    noMoneyLine = 0;
    say(kit, 19, 20, formQuestion + player.name);
    const int form = kit.choose({"SIEG        "_t, "PLATZ       "_t, "EINLAUF     "_t, "KEINE WETTTE"_t}, formMenu);
    if (form == 4) continue;
    MenuItems starters;
    for (int k = 1; k <= ctx.race.starterCount; ++k) starters.push_back(firstChars(ctx.race.starter(k).entry.name, 15));
    if (form == 3) betOnForecast(ctx, p, starters);
    else betOnOneHorse(ctx, p, form == 1 ? BetForm::Win : BetForm::Place, starters);
  }
  ctx.con.setAsker(KeyOffer::anyone);
}

float readStake(RaceDayContext& ctx, int row, int column) {
  // Digits and one point only (a comma is the point): there is no minus
  // sign, so a stake can never be negative.
  Kit& kit = ctx.kit;
  Console& con = ctx.con;
  std::string typed;
  con.printAt(row, column, blanks(stakeWidth));
  for (;;) {
    con.locate(row, column + static_cast<int>(typed.size()));
    con.setCursorVisible(true);
    const Key k = kit.nextKey(KeyOffer::of(KeyOffer::Kind::NumberField));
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
