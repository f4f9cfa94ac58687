// The stable week: six days, each with its event, every player's turn with
// the main menu, and the status screen all management screens draw into.
#include <algorithm>
#include <string>

#include "common/cp437.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

namespace {

void runMenuAction(ManagementContext& ctx, int choice) {
  switch (choice) {
    case 1: trainHorses(ctx); break;
    case 2: jockeyAction(ctx); break;
    case 3: trainerAction(ctx); break;
    case 4: extendGround(ctx); break;
    case 5: extendStables(ctx); break;
    case 6: sendToPasture(ctx); break;
    case 7: callVet(ctx); break;
    default: break;
  }
}

// One day's drift of a form value: up, down or unchanged, within 0..10.
void driftForm(ManagementContext& ctx, float& trueForm) {
  const int d = floorInt(ctx.r() * 3);
  if (d == 1) trueForm = std::min(10.0f, trueForm + 1);
  else if (d == 2) trueForm = std::max(0.0f, trueForm - 1);
}

}  // namespace

void runWeek(ManagementContext& ctx) {
  drawStatusFrames(ctx);
  paintStatusPanels(ctx);
  drawStatusLabels(ctx);
  const WeekState from = ctx.resumeAt.value_or(weekStart);
  ctx.resumeAt.reset();
  ctx.week.eventUsed = from.eventUsed;
  for (ctx.week.day = from.day; ctx.week.day <= 6; ++ctx.week.day) {
    if (ctx.week.day == from.day && from.currentPlayer > 1) {
      ctx.week.dayEvent = from.dayEvent;
      runDay(ctx, from.currentPlayer);
    } else {
      runDay(ctx);
    }
  }
  ctx.week.day = 6;
  endOfWeek(ctx);
}

void runDay(ManagementContext& ctx, int firstPlayer) {
  showDaysLeft(ctx);
  // Each event comes once a week; draw again until an unused one turns up.
  // The day's event is drawn before the first player's turn, so his turn's
  // draws come after it; a week that goes on with a later player has it.
  if (firstPlayer == 1) {
    int event = 0;
    do {
      event = floorInt(ctx.r() * 6) + 1;
    } while (ctx.week.eventUsed[static_cast<size_t>(event)]);
    ctx.week.eventUsed[static_cast<size_t>(event)] = true;
    ctx.week.dayEvent = event;
  }
  for (ctx.week.currentPlayer = firstPlayer; ctx.week.currentPlayer <= ctx.state.playerCount;
       ++ctx.week.currentPlayer) {
    playerTurn(ctx);
    // The turn is kept: a stop from here on goes on with the next one.
    WeekState next{ctx.week.day, ctx.week.currentPlayer + 1, ctx.week.dayEvent, ctx.week.eventUsed};
    if (next.currentPlayer > ctx.state.playerCount) next = WeekState{ctx.week.day + 1, 1, 0, ctx.week.eventUsed};
    saveWeekPoint(ctx, next, true);
  }
}

void redrawStatusScreen(ManagementContext& ctx) {
  drawStatusFrames(ctx);
  paintStatusPanels(ctx);
  drawStatusLabels(ctx);
  showDaysLeft(ctx);
}

void playerTurn(ManagementContext& ctx) {
  // Every screen of the turn is the player's, up to the next one's.
  ctx.con.setAsker(ctx.week.currentPlayer);
  // The labels again, in the language of this turn: it may have been
  // switched at a key wait of the turn before.
  drawStatusLabels(ctx);
  showPlayerName(ctx);
  showPlayerValues(ctx);
  showHorseList(ctx);
  payTaxesIfDue(ctx);
  const int choice = mainMenuChoice(ctx);
  if (choice != 0) {
    ctx.kit.clear(stablePanel);
    runMenuAction(ctx, choice);
  }
  dailyChanges(ctx);
  ctx.kit.clear(stablePanel);
  if (ctx.week.dayEvent >= 1 && ctx.week.dayEvent <= 5) {
    payWeeklyCost(ctx);
  } else {
    // The day of chance: its draw comes after the daily changes' drifts.
    const int c = floorInt(ctx.r() * 10) + 1;
    if (c == 1 || c == 2) horseMarket(ctx);
    else if (c == 3 || c == 4) horseAuction(ctx);
  }
  debtCheck(ctx);
  endOfTurn(ctx);
}

int mainMenuChoice(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  kit.setColor(0, 3);
  kit.printAt(19, 33, "(1) TRAINING           (5) STALLUNG     "_t);
  kit.printAt(20, 33, "(2) JOCKEY             (6) WEIDE        "_t);
  kit.printAt(21, 33, "(3) TRAINER            (7) TIERARZT     "_t);
  kit.printAt(22, 33, "(4) TRAININGSGELÄNDE   (0) KEINE AKTION "_t);
  kit.printAt(20, 3, 7, 4, "  BITTE WÄHLEN            "_t);
  // A digit chooses; every other key (Enter, letters, cursor keys) counts
  // as 0.
  for (;;) {
    const int value = std::max(0, kit.waitKey(choiceOf("01234567", true)).digit());
    if (value <= 7) return value;
  }
}

void dailyChanges(ManagementContext& ctx) {
  // The draws: for each horse in slot order the health's of a long pasture,
  // then its form's; then the form's of each jockey.
  Player& pl = ctx.player();
  for (int k = 1; k <= pl.horseCount; ++k) {
    Horse& h = ctx.horse(k);
    if (h.pastureDays > 0) h.strength = std::min(99.0f, h.strength + 5);
    if (h.pastureDays > 0) h.pastureDays = std::max(0.0f, h.pastureDays - 1);
    if (h.pastureDays > 4) h.health = std::min(99.0f, h.health + static_cast<float>(floorInt(ctx.r() * 10)));
    driftForm(ctx, h.trueForm);
  }
  for (int j = 1; j <= pl.jockeyCount; ++j) driftForm(ctx, ctx.jockey(j).trueForm);
}

void endOfTurn(ManagementContext& ctx) {
  ctx.con.setColor(7, 0);
  for (int k = 1; k <= 10; ++k) ctx.con.printAt(k + 6, 32, blanks(47));
  ctx.con.printAt(20, 3, 0, 3, blanks(16));
}

void endOfWeek(ManagementContext& ctx) {
  for (int p = 1; p <= ctx.state.playerCount; ++p)
    if (ctx.state.player(p).debtStatus == 1) ctx.state.player(p).debtStatus = 2;
}

void drawStatusFrames(ManagementContext& ctx) {
  ctx.con.setColor(7, 0);
  ctx.con.clearScreen();
  ctx.kit.drawBox(1, 1, 27, 1);
  ctx.kit.drawBox(1, 31, 48, 1);
  ctx.kit.drawBox(4, 1, 27, 12);
  ctx.kit.drawBox(4, 31, 48, 12);
  ctx.kit.drawBox(18, 1, 27, 4);
  ctx.kit.drawBox(18, 31, 48, 4);
}

void repaintPanels(ManagementContext& ctx) {
  ctx.con.printAt(2, 2, 0, 3, blanks(27));
  ctx.con.printAt(2, 32, 7, 4, blanks(48));
  ctx.con.setColor(14, 1);
  for (int row = 5; row <= 16; ++row) ctx.con.printAt(row, 2, blanks(27));
  ctx.con.setColor(0, 3);
  for (int row = 19; row <= 22; ++row) ctx.con.printAt(row, 32, blanks(48));
}

void paintStatusPanels(ManagementContext& ctx) {
  ctx.con.setColor(7, 0);
  for (int row = 5; row <= 16; ++row) ctx.con.printAt(row, 32, blanks(48));
  ctx.con.setColor(7, 4);
  for (int row = 19; row <= 22; ++row) ctx.con.printAt(row, 2, blanks(27));
  repaintPanels(ctx);
}

void drawStatusLabels(ManagementContext& ctx) {
  drawPropertyLabels(ctx);
  ctx.kit.printAt(5, 32, 7, 1, "PFERD      EIN WE FORM KRA KON ST SP EN GES WEI "_t);
  ctx.con.setColor(7, 0);
}

void drawPropertyLabels(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  kit.setColor(14, 1);
  kit.printAt(5, 3, "BARVERMÖGEN"_t);
  kit.printAt(7, 3, "TRAININGSGELÄNDE"_t);
  kit.printAt(8, 3, "STALLUNGEN"_t);
  kit.printAt(10, 3, "TRAINER"_t);
  drawJockeyLabels(ctx);
}

void drawJockeyLabels(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  kit.setColor(14, 1);
  kit.printAt(14, 3, "JOCKEY 1"_t);
  kit.printAt(15, 3, "JOCKEY 2"_t);
  kit.printAt(16, 3, "JOCKEY 3"_t);
}

void showPlayerValues(ManagementContext& ctx) {
  const Player& pl = ctx.player();
  ctx.con.setColor(14, 1);
  ctx.con.printAt(5, 16, formatPattern("##,###,###", {pl.cash}));
  ctx.con.printAt(7, 20, formatPattern("##", {static_cast<double>(pl.groundUnits)}));
  ctx.con.printAt(8, 20, formatPattern("##", {static_cast<double>(pl.stableUnits)}));
  ctx.con.printAt(10, 14, formatPattern("###", {pl.trainerValue}));
  ctx.kit.printAt(12, 14, "WERT   FORM"_t);
  for (int slot = 1; slot <= 3; ++slot) {
    const Jockey& j = ctx.jockey(slot);
    ctx.con.printAt(13 + slot, 14, formatPattern("###    ##", {j.value, j.form}));
  }
}

void showHorseList(ManagementContext& ctx) {
  const Player& pl = ctx.player();
  // Lines of slots that are empty now (a horse just sold) are wiped, so no
  // horse stays on the list that has left the stable.
  ctx.con.setColor(7, 0);
  for (int k = pl.horseCount + 1; k <= 10; ++k) ctx.con.printAt(k + 6, 32, blanks(47));
  ctx.con.setColor(7, 1);
  for (int k = 1; k <= pl.horseCount; ++k) {
    const Horse& h = ctx.horse(k);
    ctx.con.printAt(k + 6, 32, firstChars(h.name, 10));
    ctx.con.printAt(k + 6, 43,
                    formatPattern("##I###I ## I###I###I##I##I##I###I # ",
                                  {h.racesRun, h.value, h.form, h.strength, h.condition, h.startSkill, h.sprintSkill,
                                   h.endSpurtSkill, h.health, h.pastureDays}));
  }
}

void showDaysLeft(ManagementContext& ctx) {
  // English counts the days first: "6 days to the race", "1 day to the race".
  const float days = static_cast<float>(7 - ctx.week.day);
  ctx.con.printAt(2, 40, 7, 4,
                  ctx.text(ScreenText::onlyInGerman("Noch"_t) + numberText(days) +
                           ScreenText::counted(" Tag(e) bis zum Rennen."_t, days)));
}

void showPlayerName(ManagementContext& ctx) {
  const std::string& name = ctx.player().name;
  const int n = static_cast<int>(roundHalfEven((20.0 - static_cast<double>(name.size())) / 2.0));
  std::string text = std::string(static_cast<size_t>(std::max(0, n)), ' ') + name;
  // The rest of the bar is blanked too, so a longer name of the player
  // before leaves nothing behind.
  if (text.size() < 24) text.resize(24, ' ');
  ctx.con.printAt(2, 5, 0, 3, text);
}

}  // namespace korven
