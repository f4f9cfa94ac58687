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
      ctx.kit.messageTitle = "F U T T E R K O S T E N";
      amount = 2000.0f * static_cast<float>(pl.horseCount);
      lines[1] = "Die Kosten für Futter und Pflege der"_cp437;
      lines[2] = "Pferde betragen in dieser Woche";
      lines[3] = numberText(amount) + " DM.";
      lines[4] = pressKeyText;
      break;
    case 2:
      if (pl.groundUnits == 0) return;
      ctx.kit.messageTitle = "   TRAININGSGELÄNDE"_cp437;
      amount = 2500.0f * static_cast<float>(pl.groundUnits);
      lines[1] = "Die Instandhaltungskosten für das Trainings-"_cp437;
      lines[2] = "gelände betragen in dieser Woche"_cp437;
      lines[3] = "DM" + numberText(amount);
      lines[4] = pressKeyText;
      break;
    case 3:
      if (pl.stableUnits == 0) return;
      ctx.kit.messageTitle = "  S T A L L U N G E N";
      amount = 2500.0f * static_cast<float>(pl.stableUnits);
      lines[1] = "Die Instandhaltungskosten für die Stallungen"_cp437;
      lines[2] = "betragen in dieser Woche DM" + numberText(amount);
      lines[3] = pressKeyText;
      lines[4].clear();
      break;
    case 4:
      ctx.kit.messageTitle = "T R A I N E R G E H A L T";
      amount = 500.0f * pl.trainerValue;
      lines[1] = "Die Kosten für Trainergehalt betragen in"_cp437;
      lines[2] = "dieser Woche DM " + numberText(amount);
      lines[3] = pressKeyText;
      lines[4].clear();
      break;
    case 5: {
      ctx.kit.messageTitle = "J O C K E Y G E H A L T";
      float sum = 0;
      for (int slot = 1; slot <= 3; ++slot) sum += ctx.jockey(slot).value;
      amount = 250.0f * sum;
      lines[1] = "Die Kosten für Jockeygehalt betragen in"_cp437;
      lines[2] = "dieser Woche DM " + numberText(amount);
      lines[3] = pressKeyText;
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
  ctx.kit.messageTitle = "S T E U E R N";
  if (pl.cash < 1) {
    lines[1] = "Da Sie zur Zeit Schulden haben,";
    lines[2] = "brauchen Sie keine Steuern zu zahlen.";
  } else {
    // A quarter of the cash, fraction and all.
    const float tax = pl.cash * 25.0f / 100.0f;
    lines[1] = "Die Steuern sind fällig."_cp437;
    lines[2] = "Zahlen Sie" + numberText(tax) + " DM an das Finanzamt.";
    pl.cash -= tax;
    showPlayerValues(ctx);
  }
  ctx.kit.clearMessage();
  ctx.kit.showMessage();
  ctx.kit.waitKey();
  ctx.kit.clearMessage();
}

}  // namespace korven
