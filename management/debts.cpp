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

const Text& debtsTitle = "S C H U L D E N"_t;

// Units 1..count as a menu across row 20.
int chooseUnits(ManagementContext& ctx, int count) {
  MenuItems units;
  for (int i = 1; i <= count; ++i) units.push_back(numberText(static_cast<float>(i)) + " ");
  return ctx.kit.choose(units, Across{.row = 20, .firstColumn = 33, .step = 4});
}

// The panel emptied, then the lines; with a key, the wait for it.
void tellAfresh(ManagementContext& ctx, const Lines& lines, Wait wait = Wait::No) {
  ctx.kit.clear(stablePanel);
  tellStable(ctx.kit, debtsTitle, lines, wait);
}

void showSaleProceeds(ManagementContext& ctx, float proceeds) {
  tellAfresh(ctx, {"Der Verkauf bringt Ihnen DM "_t + money(proceeds)});
  ctx.player().cash += proceeds;
  showPlayerValues(ctx);
  ctx.kit.waitKey();
}

// Ground or stable units sold for unitPrice each: refused when there are
// none, or when fewer than keep would be left (the stables the horses
// need); true when sold.
bool sellUnits(ManagementContext& ctx, int& units, const Text& noneLine, const Text& askLine, int keep) {
  if (units == 0) {
    tellAfresh(ctx, {noneLine}, Wait::ForKey);
    return false;
  }
  tellAfresh(ctx, {askLine});
  const int n = chooseUnits(ctx, units);
  if (units - n < keep) {
    tellAfresh(ctx, {"Und wo wollen Sie Ihre Pferde"_t, "unterbringen?"_t}, Wait::ForKey);
    return false;
  }
  units -= n;
  showSaleProceeds(ctx, static_cast<float>(n) * unitPrice);
  return true;
}

// Asks until something has been sold; the caller checks the debts again.
void forcedSale(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  for (;;) {
    Player& pl = ctx.player();
    tellAfresh(ctx, {"Leider sind Sie immer noch verschuldet."_t, "Was möchten Sie verkaufen?"_t});
    const int item = kit.choose({" TRAININGSSGELÄNDE "_t, " STALLUNGEN "_t, " PFERD "_t},
                                Across{.row = 21, .firstColumn = 33, .step = 20});

    if (item == 1) {
      if (sellUnits(ctx, pl.groundUnits, "Sie haben kein Gelände zu verkaufen."_t,
                    "Geben Sie die Größe des Geländes an."_t, 0))
        return;
      continue;
    }
    if (item == 2) {
      if (sellUnits(ctx, pl.stableUnits, "Sie haben keine Stallung zu verkaufen."_t,
                    "Geben Sie die Anzahl der Stallungen an."_t, pl.horseCount))
        return;
      continue;
    }

    kit.clearLines(stablePanel);
    if (sellForOffer(ctx, debtsTitle, 4, pressKeyPromptShort) == HorseSale::Sold) return;
  }
}

// A hopelessly indebted player starts again with a small stable.
void restartPlayer(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  tellAfresh(ctx,
             {"Sie sind hoffnungslos verschuldet."_t, "Um Ihnen eine Chance zu geben fangen"_t,
              "Sie wieder mit den Ausgangswerten an."_t},
             Wait::ForKey);
  // A new game's stable with the restart's first horse: one jockey like a
  // new stable's, so that the count agrees with the slots, and no old debt
  // record.
  setNewStable(ctx.state, ctx.week.currentPlayer, StableStart::Restart);
  nameHorse(ctx, 1, true);
  showPlayerValues(ctx);
  kit.waitKey();
  // The name field is done with; the next main menu is shorter than it.
  kit.clear(stablePanel);
}

}  // namespace

void debtCheck(ManagementContext& ctx) {
  for (;;) {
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
    tellAfresh(ctx, {"Wenn Sie in der nächsten Woche noch"_t, "Schulden haben, werden Sie Ihren Besitz"_t,
                     "verkaufen müssen!!!"_t, pressKeyPrompt},
               Wait::ForKey);
    ctx.kit.clear(stablePanel);
    return;
  }
}

}  // namespace korven
