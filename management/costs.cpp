// The five weekly charges (one per day event 1..5) and the taxes of every
// tenth week.
#include <string>

#include "common/cp437.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

void payWeeklyCost(ManagementContext& ctx) {
  Player& pl = ctx.player();
  auto& lines = ctx.kit.messageLines;
  float amount = 0;
  switch (ctx.week.dayEvent) {
    case 1:
      if (pl.horseCount == 0) return;
      ctx.kit.messageTitle = ctx.text("F U T T E R K O S T E N"_t);
      amount = 2000.0f * static_cast<float>(pl.horseCount);
      lines[1] = ctx.text("Die Kosten für Futter und Pflege der"_t);
      lines[2] = ctx.text("Pferde betragen in dieser Woche"_t);
      lines[3] = numberText(amount) + ctx.text(" DM."_t);
      lines[4] = ctx.text(pressKeyPrompt);
      break;
    case 2:
      if (pl.groundUnits == 0) return;
      ctx.kit.messageTitle = ctx.text("   TRAININGSGELÄNDE"_t);
      amount = 2500.0f * static_cast<float>(pl.groundUnits);
      lines[1] = ctx.text("Die Instandhaltungskosten für das Trainings-"_t);
      lines[2] = ctx.text("gelände betragen in dieser Woche"_t);
      lines[3] = ctx.text("DM"_t) + numberText(amount);
      lines[4] = ctx.text(pressKeyPrompt);
      break;
    case 3:
      if (pl.stableUnits == 0) return;
      ctx.kit.messageTitle = ctx.text("  S T A L L U N G E N"_t);
      amount = 2500.0f * static_cast<float>(pl.stableUnits);
      lines[1] = ctx.text("Die Instandhaltungskosten für die Stallungen"_t);
      lines[2] = ctx.text("betragen in dieser Woche DM"_t) + numberText(amount);
      lines[3] = ctx.text(pressKeyPrompt);
      lines[4].clear();
      break;
    case 4:
      ctx.kit.messageTitle = ctx.text("T R A I N E R G E H A L T"_t);
      amount = 500.0f * pl.trainerValue;
      lines[1] = ctx.text("Die Kosten für Trainergehalt betragen in"_t);
      lines[2] = ctx.text("dieser Woche DM "_t) + numberText(amount);
      lines[3] = ctx.text(pressKeyPrompt);
      lines[4].clear();
      break;
    case 5: {
      ctx.kit.messageTitle = ctx.text("J O C K E Y G E H A L T"_t);
      float sum = 0;
      for (int slot = 1; slot <= 3; ++slot) sum += ctx.jockey(slot).value;
      amount = 250.0f * sum;
      lines[1] = ctx.text("Die Kosten für Jockeygehalt betragen in"_t);
      lines[2] = ctx.text("dieser Woche DM "_t) + numberText(amount);
      lines[3] = ctx.text(pressKeyPrompt);
      lines[4].clear();
      break;
    }
    default:
      return;
  }
  pl.cash -= amount;
  // The new cash is on the panel before the player reads why.
  showPlayerValues(ctx);
  ctx.kit.showMessage();
  ctx.kit.waitKey();
  ctx.kit.clearMessage();
}

void payTaxesIfDue(ManagementContext& ctx) {
  if (ctx.week.day != 1 || ctx.state.raceCounter != 10) return;
  Player& pl = ctx.player();
  auto& lines = ctx.kit.messageLines;
  ctx.kit.messageTitle = ctx.text("S T E U E R N"_t);
  if (pl.cash < 1) {
    lines[1] = ctx.text("Da Sie zur Zeit Schulden haben,"_t);
    lines[2] = ctx.text("brauchen Sie keine Steuern zu zahlen."_t);
  } else {
    // A quarter of the cash, fraction and all.
    const float tax = pl.cash * 25.0f / 100.0f;
    lines[1] = ctx.text("Die Steuern sind fällig."_t);
    lines[2] = ctx.text("Zahlen Sie"_t) + numberText(tax) + ctx.text(" DM an das Finanzamt."_t);
    pl.cash -= tax;
    showPlayerValues(ctx);
  }
  ctx.kit.clearMessage();
  ctx.kit.showMessage();
  ctx.kit.waitKey();
  ctx.kit.clearMessage();
}

}  // namespace korven
