// Jockeys and trainer: hiring when one happens to be free, dismissing
// against a severance, replacing the trainer.
#include <string>

#include "common/numbers.h"
#include "management/context.h"

namespace korven {

namespace {

// Nobody free this time: the message, a key, and the action is over.
void nobodyFree(ManagementContext& ctx, const char* line) {
  ctx.kit.clearMessageLines();
  ctx.kit.messageLines[1] = line;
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
    nobodyFree(ctx, "Zur Zeit ist kein Jockey frei.");
    return;
  }
  const float value = static_cast<float>(floorInt(ctx.r() * 25) + 1);
  kit.messageLines[1] = "Der Jockey hat einen Wert von " + numberText(value);
  kit.messageLines[2] = "Wollen Sie ihn verpflichten?";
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
  ctx.con.printAt(22, 33, 0, 3, pressKeyText);
  kit.waitKey();
  kit.clearMessage();
}

void dismissJockey(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  kit.messageLines[1] = "Welchen Jockey m\x94" "chten Sie entlassen?";
  kit.clearMessage();
  kit.showMessage();
  kit.menuItems[1] = "JOCKEY 1";
  kit.menuItems[2] = "JOCKEY 2";
  kit.menuItems[3] = "JOCKEY 3";
  // The choice stands on the jockey labels of the property panel; an empty
  // slot is simply asked again.
  int j = 0;
  do j = kit.menuDown(1, 13, 3, 3);
  while (j > pl.jockeyCount);
  // The choice is made: the labels are the panel's again, none highlighted.
  drawJockeyLabels(ctx);

  const float severance = ctx.jockey(j).value * 1000;
  kit.clearMessageLines();
  kit.messageLines[1] = "Eine Entlassung kostet Sie DM " + numberText(severance);
  kit.messageLines[2] = "Trotzdem entlassen?";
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
  if (last) ctx.con.printAt(22, 33, 14, 1, "BITTE TASTE DR\x9A" "CKEN ...");
  else ctx.con.printAt(22, 33, 0, 3, pressKeyText);
  kit.waitKey();
  kit.clearMessage();
}

}  // namespace

void jockeyAction(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  for (;;) {
    kit.messageTitle = "   J O C K E Y";
    const int choice = twoChoicesOrBack(ctx, "M\x94" "chten Sie einen Jockey ",
                                        "  VERPFLICHTEN   ENTLASSEN    ZUR\x9A" "CK ", "  VERPFLICHTEN  ",
                                        " ENTLASSEN     ");
    if (choice == 3) return;
    if (choice == 1) {
      if (pl.jockeyCount >= 3) {
        refuseInPanel(ctx, "Sie haben bereits drei Jockeys unter", "Vertrag.");
        continue;
      }
      hireJockey(ctx);
      return;
    }
    // The last jockey stays: without one no horse could be entered.
    if (pl.jockeyCount <= 1) {
      kit.clearMessage();
      kit.messageLines[1] = "Sie haben nur noch einen Jockey.";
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
  kit.messageTitle = "   T R A I N E R";
  if (!available(ctx)) {
    nobodyFree(ctx, "Zur Zeit ist kein Trainer frei.");
    return;
  }
  const float value = static_cast<float>(floorInt(ctx.r() * 25) + 1);
  const float severance = pl.trainerValue * 2000;
  kit.clearMessageLines();
  kit.messageLines[1] = "Eine Entlassung kostet Sie DM " + numberText(severance);
  if (pl.cash < severance) {
    kit.messageLines[2] = "Ihre Barschaft reicht leider nicht aus.";
    kit.showMessage();
    kit.waitKey();
    kit.clearMessage();
    return;
  }
  kit.messageLines[2] = "Der neue Trainer hat einen Wert von " + numberText(value);
  kit.messageLines[3] = "Wollen Sie ihn verpflichten?";
  kit.showMessage();
  if (kit.askYesNo() == 2) {
    kit.clearMessage();
    return;
  }
  pl.cash -= severance;
  pl.trainerValue = value;
  showPlayerValues(ctx);
  ctx.con.printAt(22, 33, 0, 3, pressKeyShort);
  kit.waitKey();
  kit.clearMessage();
}

}  // namespace korven
