// The horse market: one horse offered at a random price, or a random offer
// for one of the player's own horses. The debt check after the visit is the
// turn's.
#include <cmath>

#include "common/cp437.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

OfferedHorse drawOfferedHorse(ManagementContext& ctx) {
  // Four draws in this order (value, strength, condition, health), before
  // the market's price or the auction's ceiling is drawn for the horse.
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
  const Text& title = "P F E R D E M A R K T"_t;
  for (;;) {
    const int choice = twoChoicesOrBack(ctx, title, "Wollen Sie ein Pferd "_t,
                                        "  KAUFEN         VERKAUFEN    ZURÜCK "_t, "  KAUFEN        "_t,
                                        " VERKAUFEN     "_t);
    if (choice == 3) return;
    if (choice == 2) {
      if (sellForOffer(ctx, title, 2, pressKeyPrompt) == HorseSale::NoHorse) continue;
      return;
    }

    // Buying: the cash is not asked, the debt check deals with it.
    if (noRoomForAnotherHorse(ctx, title)) continue;
    // The horse's four draws, then its price's.
    const OfferedHorse offered = drawOfferedHorse(ctx);
    const float price = purchasePrice(ctx, offered);
    tellStable(kit, title, {"   Möchten Sie das Pferd kaufen?"_t});
    kit.printAt(21, 33, "   PREIS   WERT FORM  KRA  KON GES"_t);
    // English sets the price's thousands apart, in the same cells.
    const bool english = ctx.con.language() == Language::English;
    ctx.con.printAt(22, 33, formatPattern(english ? "#,###,### I ### I 5 I ### I###I ##" : "######### I ### I 5 I ### I###I ##",
                                          {price, offered.value, offered.strength, offered.condition, offered.health}));
    if (!kit.confirm(stablePanel)) {
      kit.clear(stablePanel);
      return;
    }
    pl.cash -= price;
    showPlayerValues(ctx);
    addHorse(ctx, offered);
    return;
  }
}

}  // namespace korven
