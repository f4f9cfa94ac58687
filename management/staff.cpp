// Jockeys and trainer: hiring when one happens to be free, dismissing
// against a severance, replacing the trainer.
#include <string>

#include "common/cp437.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

namespace {

// Nobody free this time: the message, a key, and the action is over.
void nobodyFree(ManagementContext& ctx, const Text& line) {
  ctx.kit.clearMessageLines();
  ctx.kit.messageLines[1] = ctx.kit.text(line);
  ctx.kit.showMessage();
  ctx.kit.waitKey();
  ctx.kit.clearMessage();
}

// Two in three times someone is available.
bool available(ManagementContext& ctx) { return floorInt(ctx.r() * 3) != 0; }

void hireJockey(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  if (!available(ctx)) {
    nobodyFree(ctx, "Zur Zeit ist kein Jockey frei."_t);
    return;
  }
  const float value = static_cast<float>(floorInt(ctx.r() * 25) + 1);
  kit.messageLines[1] = ctx.text("Der Jockey hat einen Wert von "_t) + numberText(value);
  kit.messageLines[2] = kit.text("Wollen Sie ihn verpflichten?"_t);
  kit.showMessage();
  if (kit.askYesNo() == 2) {
    kit.clearMessage();
    return;
  }
  pl.jockeyCount += 1;
  Jockey& j = ctx.jockey(pl.jockeyCount);
  j = Jockey{};
  j.value = value;
  // The shown form stays 0 until a form training reveals the true one.
  j.trueForm = static_cast<float>(floorInt(ctx.r() * 10));
  showPlayerValues(ctx);
  kit.printAt(22, 33, 0, 3, pressKeyPrompt);
  kit.waitKey();
  kit.clearMessage();
}

void dismissJockey(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  kit.messageLines[1] = kit.text("Welchen Jockey möchten Sie entlassen?"_t);
  kit.clearMessage();
  kit.showMessage();
  kit.menuItems[1] = kit.text("JOCKEY 1"_t);
  kit.menuItems[2] = kit.text("JOCKEY 2"_t);
  kit.menuItems[3] = kit.text("JOCKEY 3"_t);
  // The choice stands on the jockey labels of the property panel; an empty
  // slot is simply asked again.
  int j = 0;
  do j = kit.menuDown(1, 13, 3, 3);
  while (j > pl.jockeyCount);
  // The choice is made: the labels are the panel's again, none highlighted.
  drawJockeyLabels(ctx);

  const float severance = ctx.jockey(j).value * 1000;
  kit.clearMessageLines();
  kit.messageLines[1] = ctx.text("Eine Entlassung kostet Sie DM "_t) + numberText(severance);
  kit.messageLines[2] = kit.text("Trotzdem entlassen?"_t);
  kit.clearMessage();
  kit.showMessage();
  if (kit.askYesNo() == 2) {
    kit.clearMessage();
    return;
  }
  pl.cash -= severance;
  showPlayerValues(ctx);
  const bool last = j == pl.jockeyCount;
  removeJockeySlot(ctx.state, ctx.week.currentPlayer, j);
  showPlayerValues(ctx);
  if (last) kit.printAt(22, 33, 14, 1, "BITTE TASTE DRÜCKEN ..."_t);
  else kit.printAt(22, 33, 0, 3, pressKeyPrompt);
  kit.waitKey();
  kit.clearMessage();
}

}  // namespace

void jockeyAction(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  for (;;) {
    kit.messageTitle = ctx.text("   J O C K E Y"_t);
    const int choice = twoChoicesOrBack(ctx, "Möchten Sie einen Jockey "_t, "  VERPFLICHTEN   ENTLASSEN    ZURÜCK "_t,
                                        "  VERPFLICHTEN  "_t, " ENTLASSEN     "_t);
    if (choice == 3) return;
    if (choice == 1) {
      if (pl.jockeyCount >= 3) {
        refuseInPanel(ctx, "Sie haben bereits drei Jockeys unter"_t, "Vertrag."_t);
        continue;
      }
      hireJockey(ctx);
      return;
    }
    // The last jockey stays: without one no horse could be entered.
    if (pl.jockeyCount <= 1) {
      kit.clearMessage();
      kit.messageLines[1] = kit.text("Sie haben nur noch einen Jockey."_t);
      kit.showMessage();
      kit.waitKey();
      kit.clearMessage();
      continue;
    }
    dismissJockey(ctx);
    return;
  }
}

void trainerAction(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  kit.messageTitle = ctx.text("   T R A I N E R"_t);
  if (!available(ctx)) {
    nobodyFree(ctx, "Zur Zeit ist kein Trainer frei."_t);
    return;
  }
  const float value = static_cast<float>(floorInt(ctx.r() * 25) + 1);
  const float severance = pl.trainerValue * 2000;
  kit.clearMessageLines();
  kit.messageLines[1] = ctx.text("Eine Entlassung kostet Sie DM "_t) + numberText(severance);
  if (pl.cash < severance) {
    kit.messageLines[2] = kit.text("Ihre Barschaft reicht leider nicht aus."_t);
    kit.showMessage();
    kit.waitKey();
    kit.clearMessage();
    return;
  }
  kit.messageLines[2] = ctx.text("Der neue Trainer hat einen Wert von "_t) + numberText(value);
  kit.messageLines[3] = kit.text("Wollen Sie ihn verpflichten?"_t);
  kit.showMessage();
  if (kit.askYesNo() == 2) {
    kit.clearMessage();
    return;
  }
  pl.cash -= severance;
  pl.trainerValue = value;
  showPlayerValues(ctx);
  kit.printAt(22, 33, 0, 3, pressKeyPromptShort);
  kit.waitKey();
  kit.clearMessage();
}

}  // namespace korven
