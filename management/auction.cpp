// The horse auction: bidding against the five stud farms for an offered
// horse, or putting one of the player's horses up with a minimum bid. In
// both directions the bidders stop at a hidden ceiling drawn from the
// horse's value. The debt check after the auction is the turn's.
#include <algorithm>
#include <array>
#include <string>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

namespace {

const std::array<const char*, 6> studFarms{"", "KALLENBROCH", "NEERLINGER MOOS", "PUMPERNICKEL", "SLAUGHTERHOUSE",
                                           "MARVENTA"};

// The property panel and the day bar after the four panels were blanked:
// the labels come back with the values, as nothing else draws them again
// this week, and the days left stand there again for the next player's turn.
void showPropertyPanel(ManagementContext& ctx) {
  drawPropertyLabels(ctx);
  showPlayerValues(ctx);
  showDaysLeft(ctx);
}

const Text& auctionTitle = "P F E R D E A U K T I O N"_t;

void sellAtAuction(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  tellStable(kit, auctionTitle, {"Welches Pferd möchten Sie versteigern?"_t});
  const int k = pickHorse(ctx);
  kit.printAt(20, 33, 0, 3, "Geben Sie ein Mindestgebot an! <         >"_t);
  const float minimumBid = parseNumber(kit.editLine(20, 65, 9, digitsSet));
  // The ceiling's draws come after the minimum bid is typed.
  const float ceiling = auctionCeiling(ctx, ctx.horse(k).value, 15);

  if (minimumBid > ceiling) {
    kit.printAt(21, 33, 0, 3, "Das Mindestgebot wurde nicht erreicht."_t);
    kit.printAt(22, 33, pressKeyPrompt);
    kit.waitKey();
    kit.clear(stablePanel);
    return;
  }

  float bid = minimumBid;
  for (;;) {
    repaintPanels(ctx);
    ctx.con.printAt(19, 33, 0, 3, ctx.text("Das Angebot steht bei DM"_t + money(bid) + " - Annehmen?"_t));
    if (kit.confirm(stablePanel)) break;
    // The raise is drawn only when the player declines. Far from the
    // ceiling the bidders raise in big steps, close to it in small ones; a
    // raise past it means nobody bids any more.
    const int x = floorInt(ctx.r() * 5) + 1;
    if (ceiling - bid > 100000) {
      bid += static_cast<float>(x * 20000);
      continue;
    }
    bid += static_cast<float>(x * 10000);
    if (bid > ceiling) {
      repaintPanels(ctx);
      tellStable(kit, auctionTitle,
                 {"Es bietet kein Interessent weiter."_t, "Sie müssen Ihr Pferd behalten."_t, pressKeyPrompt},
                 Wait::ForKey);
      kit.clear(stablePanel);
      showPropertyPanel(ctx);
      return;
    }
  }

  kit.printAt(20, 33, 0, 3, "Gratuliere, Sie haben das Pferd zu einem    "_t);
  ctx.con.printAt(21, 33, ctx.text("Preis von DM "_t + money(bid) + " versteigert.         "_t));
  kit.waitKey();
  pl.cash += bid;
  showPropertyPanel(ctx);
  removeHorse(ctx, k);
  showHorseList(ctx);
  // Only the title is left, and the prompt.
  tellStable(kit, auctionTitle, {"", "", "", pressKeyPrompt}, Wait::ForKey);
  kit.clear(stablePanel);
}

void buyAtAuction(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  // The horse's four draws, the ceiling's, the opening bid's; then in every
  // round the farm's raise, the farm, the raise asked of the player.
  const OfferedHorse offered = drawOfferedHorse(ctx);
  const float ceiling = auctionCeiling(ctx, offered.value, 30);
  float bid = static_cast<float>(floorInt(ctx.r() * (ceiling / 1000 + 1)) * 1000);

  for (;;) {
    ctx.con.printAt(19, 33, 0, 3, blanks(47));
    bid += static_cast<float>((floorInt(ctx.r() * 5) + 1) * 3000);
    const int farm = floorInt(ctx.r() * 5) + 1;
    // English names the farm alone: "PUMPERNICKEL bids 8,000 DM".
    ctx.con.printAt(19, 33, ctx.text(ScreenText::onlyInGerman("Gestüt "_t) + studFarms[static_cast<size_t>(farm)] +
                                     " bietet DM"_t + money(bid)));
    kit.printAt(21, 33, " WERT  FORM  KRA   KON   GES"_t);
    ctx.con.printAt(22, 33, formatPattern("#### I  5 I ### I ### I ###",
                                          {offered.value, offered.strength, offered.condition, offered.health}));
    const int y = floorInt(ctx.r() * 5) + 1;
    // A raise of four digits after one of five leaves no "?" behind.
    std::string raise = ctx.text("Um"_t + money(static_cast<float>(y * 3000)) + " DM erhöhen?"_t);
    raise.resize(std::max<size_t>(raise.size(), 20), ' ');
    ctx.con.printAt(20, 33, raise);
    if (!kit.confirm(stablePanel)) return;

    bid += static_cast<float>(y * 3000);
    if (pl.cash < bid) {
      repaintPanels(ctx);
      kit.tell(stablePanel, {"Soviel Geld haben Sie nicht. Auktion beendet."_t, "", "", pressKeyPrompt}, Wait::ForKey);
      kit.clear(stablePanel);
      showPropertyPanel(ctx);
      return;
    }
    // Only the player's own raise decides: a farm's bid past the ceiling
    // does not end the auction.
    if (bid < ceiling) continue;

    ctx.con.printAt(19, 33, 0, 3,
                    ctx.text("Sie haben das Pferd für"_t + money(bid) + " DM ersteigert."_t));
    kit.printAt(20, 33, "Bitte Taste drücken ...           "_t);
    kit.waitKey();
    pl.cash -= bid;
    showPlayerValues(ctx);
    addHorse(ctx, offered);
    return;
  }
}

}  // namespace

float auctionCeiling(ManagementContext& ctx, float value, int factor) {
  // One draw for each step from the value down to 1, but at least one, also
  // for a value below 1. The steps are counted as a whole number, and no
  // more of them than a horse's value in the files can have: far above
  // that, taking 1 off a float no longer changes it.
  const int steps = std::clamp(floorInt(value), 1, static_cast<int>(fieldLimit(horseValueWidth)));
  float ceiling = 0;
  for (int k = 0; k < steps; ++k) {
    const float i = value - static_cast<float>(k);
    const float d = static_cast<float>(floorInt(ctx.r() * factor * i)) * 1000;
    ceiling = std::max(ceiling, d);
  }
  return ceiling;
}

void horseAuction(ManagementContext& ctx) {
  Player& pl = ctx.player();
  for (;;) {
    const int choice = twoChoicesOrBack(ctx, auctionTitle, "Wollen Sie ein Pferd"_t,
                                        "  ERSTEIGERN     VERSTEIGERN  ZURÜCK "_t, "  ERSTEIGERN    "_t,
                                        " VERSTEIGERN   "_t);
    if (choice == 3) return;
    if (choice == 2) {
      if (pl.horseCount == 0) {
        refuseInPanel(ctx, auctionTitle, {"Sie haben kein Pferd zu versteigern."_t});
        continue;
      }
      sellAtAuction(ctx);
      return;
    }
    if (noRoomForAnotherHorse(ctx, auctionTitle)) continue;
    buyAtAuction(ctx);
    return;
  }
}

}  // namespace korven
