// Horses joining and leaving a stable, and what the market pays for one.
#include <cmath>

#include "common/cp437.h"
#include "common/gamestate.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

// Adds a horse to the current player's stable, names it, sells it against a random offer and runs
// the panel dialogs this takes. Slots count from 1, so a new horse goes into the slot equal to the
// raised horseCount, which is reset before the offered values are copied in. Adding checks no
// limit itself; a caller asks noRoomForAnotherHorse first. A sale runs from the choice of a horse
// through saleOffer and a confirmation to the cash, the removal and the redrawn list.
void addHorse(ManagementContext& ctx, const OfferedHorse& offered) {
  Player& pl = ctx.player();
  pl.horseCount += 1;
  const int k = pl.horseCount;
  Horse& h = ctx.horse(k);
  h = Horse{};
  h.value = offered.value;
  h.form = 5;
  h.trueForm = 5;
  h.strength = offered.strength;
  h.condition = offered.condition;
  h.health = offered.health;
  nameHorse(ctx, k);
}

void nameHorse(ManagementContext& ctx, int slot, bool fromRestart) {
  ctx.kit.clearLines(stablePanel);
  // The text up to and including "<" is 20 characters, so from column 33 the entry field starts at
  // 53.
  ctx.kit.printAt(20, 33, "Name des Pferdes : <                    >"_t);
  std::string name;
  while (name.empty()) name = ctx.kit.editLine(20, 53, 20, nameSet);
  ctx.horse(slot).name = padName(upperCaseName(name));
  // On a restart only the name is stored; the list, the key prompt and the clearing of the panel
  // are left out.
  if (fromRestart) return;
  showHorseList(ctx);
  ctx.kit.printAt(22, 33, 0, 3, pressKeyPrompt);
  ctx.kit.waitKey();
  ctx.kit.clear(stablePanel);
}

void removeHorse(ManagementContext& ctx, int slot) { removeHorseSlot(ctx.state, ctx.week.currentPlayer, slot); }

float saleBase(ManagementContext& ctx, int slot) {
  const Horse& h = ctx.horse(slot);
  // Health counts as a percentage: value 20 at health 80 gives 20 * 80 * 5000 / 100 = 80000.
  return h.value * h.health * 5000.0f / 100.0f;
}

float saleOffer(ManagementContext& ctx, int slot) {
  const double base = saleBase(ctx, slot);
  // Half the base is certain and the draw adds to it: a base of 80000 with a draw of 0.5 gives
  // 40000 + 40000 = 80000.
  return static_cast<float>(std::floor(base / 2 + ctx.r() * base));
}

int pickHorse(ManagementContext& ctx) {
  MenuItems names;
  // Names go in by slot order from 1, because callers use the number chosen directly as the slot.
  for (int k = 1; k <= ctx.player().horseCount; ++k) names.push_back(firstChars(ctx.horse(k).name, 10));
  return ctx.kit.choose(names, Down{.row = 6, .column = 32});
}

void tellStable(Kit& kit, const Text& title, const Lines& lines, Wait wait) {
  kit.showTitle(stablePanel, title);
  kit.tell(stablePanel, lines, wait);
}

void refuseInPanel(ManagementContext& ctx, const Text& title, const Lines& lines) {
  tellStable(ctx.kit, title, lines, Wait::ForKey);
  ctx.kit.clearLines(stablePanel);
}

void endWithMessage(ManagementContext& ctx, const Text& title, const Lines& lines) {
  tellStable(ctx.kit, title, lines, Wait::ForKey);
  ctx.kit.clear(stablePanel);
}

int twoChoicesOrBack(ManagementContext& ctx, const Text& title, const Text& firstLine, const Text& itemLine,
                     const Text& firstItem, const Text& secondItem) {
  Kit& kit = ctx.kit;
  tellStable(kit, title, {firstLine});
  kit.printAt(21, 33, 7, 0, itemLine);
  const int choice = kit.choose({firstItem, secondItem, " ZURÜCK"_t}, Across{.row = 21, .firstColumn = 33, .step = 15});
  // Only going back clears the panel itself; after 1 or 2 just the lines go, ready for the next
  // dialog.
  if (choice == 3) kit.clear(stablePanel);
  else kit.clearLines(stablePanel);
  return choice;
}

HorseSale sellForOffer(ManagementContext& ctx, const Text& title, int promptLine, const Text& prompt) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  if (pl.horseCount == 0) {
    refuseInPanel(ctx, title, {"Sie haben kein Pferd zu verkaufen."_t});
    return HorseSale::NoHorse;
  }
  tellStable(kit, title, {"Welches Pferd möchten Sie verkaufen?"_t});
  const int k = pickHorse(ctx);
  // The offer's draw comes after the choice of the horse.
  const float offer = saleOffer(ctx, k);
  kit.clearLines(stablePanel);
  const ScreenText offerLine = "Man bietet Ihnen DM "_t + money(offer) + " für das Pferd."_t;
  tellStable(kit, title, {offerLine, "Nehmen Sie an?"_t});
  if (!kit.confirm(stablePanel)) {
    kit.clear(stablePanel);
    return HorseSale::Declined;
  }
  pl.cash += offer;
  showPlayerValues(ctx);
  removeHorse(ctx, k);
  showHorseList(ctx);
  // The title again, and the prompt on its line; the offer stays above it.
  Lines lines(static_cast<size_t>(promptLine));
  // promptLine must be at least 1, since back() needs an element; with 2, the first line stays
  // empty and the prompt is the second.
  lines.back() = prompt;
  tellStable(kit, title, lines, Wait::ForKey);
  kit.clear(stablePanel);
  return HorseSale::Sold;
}

bool noRoomForAnotherHorse(ManagementContext& ctx, const Text& title) {
  // Ten horses is the limit of a stable, and each horse needs a stable unit.
  const Player& pl = ctx.player();
  // Tested before the units, so a stable with 10 horses and 10 units gets this message.
  if (pl.horseCount >= 10) {
    refuseInPanel(ctx, title, {"Sie haben bereits 10 Pferde im Gestüt."_t});
    return true;
  }
  if (pl.horseCount >= pl.stableUnits) {
    refuseInPanel(ctx, title, {"Sie haben kein Platz für ein"_t, "weiteres Pferd."_t});
    return true;
  }
  return false;
}

}  // namespace korven
