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
  kit.messageTitle = "P F E R D E M A R K T";
  for (;;) {
    const int choice = twoChoicesOrBack(ctx, "Wollen Sie ein Pferd ", "  KAUFEN         VERKAUFEN    ZURÜCK "_cp437,
                                        "  KAUFEN        ", " VERKAUFEN     ");
    if (choice == 3) return;
    if (choice == 2) {
      if (pl.horseCount == 0) {
        refuseInPanel(ctx, "Sie haben kein Pferd zu verkaufen.");
        continue;
      }
      kit.messageLines[1] = "Welches Pferd möchten Sie verkaufen?"_cp437;
      kit.showMessage();
      const int k = pickHorse(kit, ctx.state, ctx.week.currentPlayer);
      const float offer = saleOffer(ctx, k);
      kit.clearMessageLines();
      kit.messageLines[1] = "Man bietet Ihnen DM " + numberText(offer) + " für das Pferd."_cp437;
      kit.messageLines[2] = "Nehmen Sie an?";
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
      ctx.con.printAt(20, 33, 0, 3, pressKeyText);
      kit.waitKey();
      kit.clearMessage();
      return;
    }

    // Buying: the cash is not asked, the debt check deals with it.
    if (noRoomForAnotherHorse(ctx)) continue;
    const OfferedHorse offered = drawOfferedHorse(ctx);
    const float price = purchasePrice(ctx, offered);
    kit.messageLines[1] = "   Möchten Sie das Pferd kaufen?"_cp437;
    kit.showMessage();
    ctx.con.printAt(21, 33, "   PREIS   WERT FORM  KRA  KON GES");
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
