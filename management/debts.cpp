// The debt check at the end of every turn: a warning first, a week later
// the forced sale of ground, stables or horses, and a fresh start for a
// player who has nothing left to sell.
#include <string>

#include "common/cp437.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

namespace {

constexpr float unitPrice = 125000;

bool ownsNothing(const Player& pl) { return pl.horseCount == 0 && pl.groundUnits == 0 && pl.stableUnits == 0; }

// Units 1..count as a menu across row 20.
int chooseUnits(ManagementContext& ctx, int count) {
  for (int i = 1; i <= count; ++i) ctx.kit.menuItems[static_cast<size_t>(i)] = numberText(static_cast<float>(i)) + " ";
  return ctx.kit.menuAcross(1, 20, 4, 33, count);
}

void showSaleProceeds(ManagementContext& ctx, float proceeds) {
  ctx.kit.messageLines[1] = ctx.text("Der Verkauf bringt Ihnen DM "_t) + numberText(proceeds);
  ctx.kit.clearMessage();
  ctx.kit.showMessage();
  ctx.player().cash += proceeds;
  showPlayerValues(ctx);
  ctx.kit.waitKey();
}

// Asks until something has been sold; the caller checks the debts again.
void forcedSale(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  auto& lines = kit.messageLines;
  for (;;) {
    Player& pl = ctx.player();
    lines[1] = kit.text("Leider sind Sie immer noch verschuldet."_t);
    lines[2] = kit.text("Was möchten Sie verkaufen?"_t);
    kit.clearMessage();
    kit.showMessage();
    kit.menuItems[1] = kit.text(" TRAININGSSGELÄNDE "_t);
    kit.menuItems[2] = kit.text(" STALLUNGEN "_t);
    kit.menuItems[3] = kit.text(" PFERD "_t);
    const int item = kit.menuAcross(1, 21, 20, 33, 3);

    if (item == 1) {
      if (pl.groundUnits == 0) {
        lines[1] = kit.text("Sie haben kein Gelände zu verkaufen."_t);
        kit.clearMessage();
        kit.showMessage();
        kit.waitKey();
        continue;
      }
      lines[1] = kit.text("Geben Sie die Größe des Geländes an."_t);
      kit.clearMessage();
      kit.showMessage();
      const int n = chooseUnits(ctx, pl.groundUnits);
      pl.groundUnits -= n;
      showSaleProceeds(ctx, static_cast<float>(n) * unitPrice);
      return;
    }

    if (item == 2) {
      if (pl.stableUnits == 0) {
        lines[1] = kit.text("Sie haben keine Stallung zu verkaufen."_t);
        kit.clearMessage();
        kit.showMessage();
        kit.waitKey();
        continue;
      }
      lines[1] = kit.text("Geben Sie die Anzahl der Stallungen an."_t);
      kit.clearMessage();
      kit.showMessage();
      const int n = chooseUnits(ctx, pl.stableUnits);
      if (pl.stableUnits - n < pl.horseCount) {
        lines[1] = kit.text("Und wo wollen Sie Ihre Pferde"_t);
        lines[2] = kit.text("unterbringen?"_t);
        kit.clearMessage();
        kit.showMessage();
        kit.waitKey();
        continue;
      }
      pl.stableUnits -= n;
      showSaleProceeds(ctx, static_cast<float>(n) * unitPrice);
      return;
    }

    kit.clearMessageLines();
    if (pl.horseCount == 0) {
      lines[1] = kit.text("Sie haben kein Pferd zu verkaufen."_t);
      kit.showMessage();
      kit.waitKey();
      kit.clearMessageLines();
      continue;
    }
    lines[1] = kit.text("Welches Pferd möchten Sie verkaufen?"_t);
    kit.showMessage();
    const int k = pickHorse(kit, ctx.state, ctx.week.currentPlayer);
    const float offer = saleOffer(ctx, k);
    kit.clearMessageLines();
    lines[1] = ctx.text("Man bietet Ihnen DM "_t) + numberText(offer) + ctx.text(" für das Pferd."_t);
    lines[2] = kit.text("Nehmen Sie an?"_t);
    kit.showMessage();
    if (kit.askYesNo() == 2) {
      kit.clearMessage();
      continue;
    }
    pl.cash += offer;
    showPlayerValues(ctx);
    kit.printAt(22, 33, 0, 3, pressKeyPromptShort);
    removeHorse(ctx, k);
    showHorseList(ctx);
    kit.showMessage();
    kit.waitKey();
    kit.clearMessage();
    return;
  }
}

// A hopelessly indebted player starts again with a small stable.
void restartPlayer(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  kit.messageLines[1] = kit.text("Sie sind hoffnungslos verschuldet."_t);
  kit.messageLines[2] = kit.text("Um Ihnen eine Chance zu geben fangen"_t);
  kit.messageLines[3] = kit.text("Sie wieder mit den Ausgangswerten an."_t);
  kit.clearMessage();
  kit.showMessage();
  kit.waitKey();

  Player& pl = ctx.player();
  pl.cash = 100000;
  pl.horseCount = 1;
  Horse& h = ctx.horse(1);
  h = Horse{};
  h.value = 1;
  h.form = 5;
  h.strength = 50;
  h.health = 100;
  h.trueForm = 5;
  h.condition = 25;
  pl.stableUnits = 2;
  pl.trainerValue = 10;
  // He keeps one jockey like a new stable's, so that slot 1 is taken and the
  // count agrees with the slots.
  for (int slot = 1; slot <= 3; ++slot) ctx.jockey(slot) = Jockey{};
  Jockey& j = ctx.jockey(1);
  j.value = 10;
  j.form = 5;
  j.trueForm = 5;
  pl.jockeyCount = 1;
  // A fresh start carries no old debt record.
  pl.debtStatus = 0;
  nameHorse(ctx, 1, true);
  showPlayerValues(ctx);
  kit.waitKey();
  // The name field is done with; the next main menu is shorter than it.
  kit.clearMessage();
}

}  // namespace

void debtCheck(ManagementContext& ctx) {
  for (;;) {
    ctx.kit.messageTitle = ctx.text("S C H U L D E N"_t);
    Player& pl = ctx.player();
    // With nothing left to sell, a forced sale could never end: such a
    // player starts again, also when his cash stands at exactly 0.
    if (ownsNothing(pl) && (pl.cash < 0 || (pl.cash == 0 && pl.debtStatus == 2))) {
      restartPlayer(ctx);
      return;
    }
    if (pl.cash > 0) {
      pl.debtStatus = 0;
      return;
    }
    if (pl.debtStatus == 2) {
      forcedSale(ctx);
      continue;
    }
    if (pl.cash < 0) pl.debtStatus = 1;
    ctx.kit.messageLines[1] = ctx.text("Wenn Sie in der nächsten Woche noch"_t);
    ctx.kit.messageLines[2] = ctx.text("Schulden haben, werden Sie Ihren Besitz"_t);
    ctx.kit.messageLines[3] = ctx.text("verkaufen müssen!!!"_t);
    ctx.kit.clearMessage();
    ctx.kit.showMessage();
    ctx.kit.printAt(22, 33, 0, 3, pressKeyPrompt);
    ctx.kit.waitKey();
    ctx.kit.clearMessage();
    return;
  }
}

}  // namespace korven
