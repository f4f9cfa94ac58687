// The five weekly charges (one per day event 1..5) and the taxes of every
// tenth week.
#include <string>

#include "common/cp437.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

// Charges the current player: one running cost chosen by the day's event, and a tax on cash in the
// week when the race counter stands at 10. Both functions work out the amount and its message
// before touching the cash, redraw the property panel, then hold the message until a key and blank
// the stable panel. The running cost is taken without a look at the cash, so it can push the
// player into debt.
void payWeeklyCost(ManagementContext& ctx) {
  Player& pl = ctx.player();
  const Text* title = nullptr;
  Lines lines;
  float amount = 0;
  switch (ctx.week.dayEvent) {
    case 1:
      if (pl.horseCount == 0) return;
      title = &"F U T T E R K O S T E N"_t;
      amount = 2000.0f * static_cast<float>(pl.horseCount);
      lines = {"Die Kosten für Futter und Pflege der"_t, "Pferde betragen in dieser Woche"_t,
               money(amount) + " DM."_t, pressKeyPrompt};
      break;
    case 2:
      if (pl.groundUnits == 0) return;
      title = &"   TRAININGSGELÄNDE"_t;
      amount = 2500.0f * static_cast<float>(pl.groundUnits);
      lines = {"Die Instandhaltungskosten für das Trainings-"_t, "gelände betragen in dieser Woche"_t,
               ScreenText::onlyInGerman("DM"_t) + money(amount), pressKeyPrompt};
      break;
    case 3:
      if (pl.stableUnits == 0) return;
      title = &"  S T A L L U N G E N"_t;
      amount = 2500.0f * static_cast<float>(pl.stableUnits);
      lines = {"Die Instandhaltungskosten für die Stallungen"_t,
               "betragen in dieser Woche DM"_t + money(amount), pressKeyPrompt};
      break;
    case 4:
      title = &"T R A I N E R G E H A L T"_t;
      // Unlike the first three charges, this one and the jockeys' have no early return: an amount
      // of 0 still shows its message.
      amount = 500.0f * pl.trainerValue;
      lines = {"Die Kosten für Trainergehalt betragen in"_t, "dieser Woche DM "_t + money(amount),
               pressKeyPrompt};
      break;
    case 5: {
      title = &"J O C K E Y G E H A L T"_t;
      float sum = 0;
      // All three slots count, filled or not; values 10, 20 and 0 make 250 * 30 = 7500.
      for (int slot = 1; slot <= 3; ++slot) sum += ctx.jockey(slot).value;
      amount = 250.0f * sum;
      lines = {"Die Kosten für Jockeygehalt betragen in"_t, "dieser Woche DM "_t + money(amount),
               pressKeyPrompt};
      break;
    }
    // Leaving here also keeps the null title from being dereferenced below.
    default:
      return;
  }
  pl.cash -= amount;
  // The new cash is on the panel before the player reads why.
  showPlayerValues(ctx);
  tellStable(ctx.kit, *title, lines, Wait::ForKey);
  ctx.kit.clear(stablePanel);
}

void payTaxesIfDue(ManagementContext& ctx) {
  if (ctx.week.day != 1 || ctx.state.raceCounter != 10) return;
  Player& pl = ctx.player();
  Lines lines;
  // Cash from 0 up to just below 1 goes untaxed too, not only real debt.
  if (pl.cash < 1) {
    lines = {"Da Sie zur Zeit Schulden haben,"_t, "brauchen Sie keine Steuern zu zahlen."_t};
  } else {
    // A quarter of the cash, fraction and all.
    const float tax = pl.cash * 25.0f / 100.0f;
    lines = {"Die Steuern sind fällig."_t,
             "Zahlen Sie"_t + money(tax) + " DM an das Finanzamt."_t};
    pl.cash -= tax;
    showPlayerValues(ctx);
  }
  // Lines not given leave old text standing, so the panel is blanked first.
  ctx.kit.clear(stablePanel);
  tellStable(ctx.kit, "S T E U E R N"_t, lines, Wait::ForKey);
  ctx.kit.clear(stablePanel);
}

}  // namespace korven
