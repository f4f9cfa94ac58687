// Training ground and stables, the pasture and the vet.
#include <algorithm>
#include <string>

#include "common/cp437.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

namespace {

// Carries out four actions of the current player: enlarging the ground or the stables, sending a
// horse to pasture and calling the vet. The two enlargements share extendUnits, which receives the
// unit counter by reference and its wording through this struct. Refusals come before any change;
// after a change the affected panel is redrawn, and a key is awaited before the message panel is
// cleared.
struct ExtensionTexts {
  const Text& title;
  const Text& limit1;
  const Text& debt1;
  const Text& question1;
};

const Text& biggerLine = "vergrößert werden."_t;
// Continues a word broken at the line's end, so each debt1 text has to end in "Über-".
const Text& debtLine2 = "schuldung zur Zeit nicht vergrößert werden."_t;

void endWithKey(ManagementContext& ctx) {
  ctx.kit.waitKey();
  ctx.kit.clear(stablePanel);
}

// Ground and stables grow the same way: by 1 or 2 units up to 10, refused
// only when the player is already in debt; the price is not compared with
// the cash.
void extendUnits(ManagementContext& ctx, int& units, const ExtensionTexts& texts) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  if (units >= 10) {
    endWithMessage(ctx, texts.title, {texts.limit1, biggerLine});
    return;
  }
  if (pl.cash < 0) {
    endWithMessage(ctx, texts.title, {texts.debt1, debtLine2});
    return;
  }
  tellStable(kit, texts.title, {texts.question1, "vergrößert werden?"_t});
  const int choice = kit.choose({" 1 ", " 2 ", " 0 "}, Across{.row = 22, .firstColumn = 33, .step = 4});
  // The choice is the item's position: the third item is the 0, while positions 1 and 2 equal the
  // units wanted.
  if (choice == 3) {
    kit.clear(stablePanel);
    return;
  }
  const int n = choice;
  // The first check only catches a full 10; with 9 units a choice of 2 would make 11 and is
  // refused here, before anything is paid.
  if (units + n > 10) {
    kit.clear(stablePanel);
    endWithMessage(ctx, texts.title, {texts.limit1, biggerLine});
    return;
  }
  // Cash of 200000 and two units leave -800000; the next extension is then refused until the cash
  // is back at 0 or more.
  pl.cash -= 500000.0f * static_cast<float>(n);
  units += n;
  showPlayerValues(ctx);
  kit.printAt(22, 33, 0, 3, pressKeyPromptShort);
  endWithKey(ctx);
}

}  // namespace

void extendGround(ManagementContext& ctx) {
  // The struct is static but holds only references, so the texts named here must outlive every
  // call.
  static const ExtensionTexts texts{"  TRAININGSGELÄNDE"_t, "Ihr Trainingsgelände kann nicht mehr"_t,
                                    "Ihr Trainingsgelände kann wegen Über-"_t,
                                    "Um wieviele Einheiten soll das Gelände"_t};
  extendUnits(ctx, ctx.player().groundUnits, texts);
}

void extendStables(ManagementContext& ctx) {
  static const ExtensionTexts texts{"  S T A L L U N G"_t, "Ihre Stallungen können nicht mehr"_t,
                                    "Ihre Stallungen können wegen Über-"_t,
                                    "Um wieviele Einheiten sollen die Stallungen"_t};
  extendUnits(ctx, ctx.player().stableUnits, texts);
}

void sendToPasture(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  const Player& pl = ctx.player();
  const Text& title = "     W E I D E"_t;
  // Both refusals leave the title standing.
  if (pl.horseCount == 0) {
    tellStable(kit, title, {"Sie besitzen leider kein Pferd."_t, pressKeyPrompt}, Wait::ForKey);
    kit.clearLines(stablePanel);
    return;
  }
  // At least one horse must be free, or the loop further down would turn away every pick and never
  // end.
  bool allOnPasture = true;
  for (int k = 1; k <= pl.horseCount; ++k)
    if (ctx.horse(k).pastureDays <= 0) allOnPasture = false;
  if (allOnPasture) {
    tellStable(kit, title, {"Alle Pferde sind bereits auf der Weide."_t, pressKeyPrompt}, Wait::ForKey);
    kit.clearLines(stablePanel);
    return;
  }
  tellStable(kit, title, {"Welches Pferd soll zur Erholung auf die Weide?"_t});
  int k = pickHorse(ctx);
  while (ctx.horse(k).pastureDays > 0) {
    kit.clearLines(stablePanel);
    tellStable(kit, title, {"Das Pferd steht schon auf der Weide."_t}, Wait::ForKey);
    kit.clearLines(stablePanel);
    k = pickHorse(ctx);
  }
  kit.clearLines(stablePanel);
  tellStable(kit, title, {"Geben Sie bitte die Anzahl der Tage an."_t});
  MenuItems dayItems;
  // The items run from 1 without a gap, so the position chosen is the number of days itself.
  for (int d = 1; d <= 9; ++d) dayItems.push_back(" " + std::to_string(d) + " ");
  const int days = kit.choose(dayItems, Across{.row = 22, .firstColumn = 33, .step = 4});
  // Any value above 0 marks the horse as being on pasture for the checks above.
  ctx.horse(k).pastureDays = static_cast<float>(days);
  showHorseList(ctx);
  kit.printAt(21, 33, 0, 3, pressKeyPromptShort);
  endWithKey(ctx);
}

void callVet(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  const Text& title = "  T I E R A R Z T"_t;
  if (pl.horseCount == 0) {
    // The title stays.
    tellStable(kit, title, {"Sie haben zur Zeit keine Pferde."_t}, Wait::ForKey);
    kit.clearLines(stablePanel);
    return;
  }
  // Every horse is treated, also those on pasture: one draw each, in the
  // order of the slots.
  for (int k = 1; k <= pl.horseCount; ++k) {
    Horse& h = ctx.horse(k);
    // For a draw from 0 to below 1 this adds 1 to 10 points, capped at 99: health 95 with a draw
    // of 0.75 gains 8 and ends at 99, not 103.
    h.health = std::min(99.0f, h.health + static_cast<float>(floorInt(ctx.r() * 10 + 1)));
  }
  // Every horse is paid for, even one already at 99; three horses cost 15000.
  const float price = 5000.0f * static_cast<float>(pl.horseCount);
  pl.cash -= price;
  // No wait here: the prompt is printed at once, but the key is read only after both panels show
  // the new figures.
  tellStable(kit, title, {"Die Behandlung der Tiere kostet Sie DM "_t + money(price), pressKeyPrompt});
  showPlayerValues(ctx);
  // The horse list shows the health as the vet left it.
  showHorseList(ctx);
  endWithKey(ctx);
}

}  // namespace korven
