// The horse market: one horse offered at a random price, or a random offer
// for one of the player's own horses. The debt check after the visit is the
// turn's.
#include <cmath>

#include "common/cp437.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

OfferedHorse drawOfferedHorse(ManagementContext& ctx) {
  OfferedHorse h;
  h.value = static_cast<float>(floorInt(ctx.r() * 30) + 1);
  h.strength = static_cast<float>(floorInt(ctx.r() * 100) + 1);
  h.condition = static_cast<float>(floorInt(ctx.r() * 50) + 1);
  h.health = static_cast<float>(floorInt(ctx.r() * 50 + 50));
  return h;
}

float purchasePrice(ManagementContext& ctx, const OfferedHorse& horse) {
  const double h = static_cast<double>(horse.value) * 20000.0;
  return static_cast<float>(std::floor(h / 2 + ctx.r() * h));
}

void horseMarket(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  kit.messageTitle = ctx.text("P F E R D E M A R K T"_t);
  for (;;) {
    const int choice = twoChoicesOrBack(ctx, "Wollen Sie ein Pferd "_t, "  KAUFEN         VERKAUFEN    ZURÜCK "_t,
                                        "  KAUFEN        "_t, " VERKAUFEN     "_t);
    if (choice == 3) return;
    if (choice == 2) {
      if (pl.horseCount == 0) {
        refuseInPanel(ctx, "Sie haben kein Pferd zu verkaufen."_t);
        continue;
      }
      kit.messageLines[1] = kit.text("Welches Pferd möchten Sie verkaufen?"_t);
      kit.showMessage();
      const int k = pickHorse(kit, ctx.state, ctx.week.currentPlayer);
      const float offer = saleOffer(ctx, k);
      kit.clearMessageLines();
      kit.messageLines[1] = ctx.text("Man bietet Ihnen DM "_t) + numberText(offer) + ctx.text(" für das Pferd."_t);
      kit.messageLines[2] = kit.text("Nehmen Sie an?"_t);
      kit.showMessage();
      if (kit.askYesNo() == 2) {
        kit.clearMessage();
        return;
      }
      pl.cash += offer;
      showPlayerValues(ctx);
      removeHorse(ctx, k);
      showHorseList(ctx);
      kit.showMessage();
      kit.printAt(20, 33, 0, 3, pressKeyPrompt);
      kit.waitKey();
      kit.clearMessage();
      return;
    }

    // Buying: the cash is not asked, the debt check deals with it.
    if (noRoomForAnotherHorse(ctx)) continue;
    const OfferedHorse offered = drawOfferedHorse(ctx);
    const float price = purchasePrice(ctx, offered);
    kit.messageLines[1] = kit.text("   Möchten Sie das Pferd kaufen?"_t);
    kit.showMessage();
    kit.printAt(21, 33, "   PREIS   WERT FORM  KRA  KON GES"_t);
    ctx.con.printAt(22, 33, formatPattern("######### I ### I 5 I ### I###I ##",
                                          {price, offered.value, offered.strength, offered.condition, offered.health}));
    if (kit.askYesNo() == 2) {
      kit.clearMessage();
      return;
    }
    pl.cash -= price;
    showPlayerValues(ctx);
    addHorse(ctx, offered);
    return;
  }
}

}  // namespace korven
