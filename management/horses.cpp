// Horses joining and leaving a stable, and what the market pays for one.
#include <cmath>

#include "common/cp437.h"
#include "common/gamestate.h"
#include "management/context.h"

namespace korven {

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
  ctx.kit.clearMessageLines();
  ctx.kit.printAt(20, 33, "Name des Pferdes : <                    >"_t);
  std::string name;
  while (name.empty()) name = ctx.kit.editLine(20, 53, 20, nameSet);
  ctx.horse(slot).name = padName(upperCaseName(name));
  if (fromRestart) return;
  showHorseList(ctx);
  ctx.kit.printAt(22, 33, 0, 3, pressKeyPrompt);
  ctx.kit.waitKey();
  ctx.kit.clearMessage();
}

void removeHorse(ManagementContext& ctx, int slot) { removeHorseSlot(ctx.state, ctx.week.currentPlayer, slot); }

float saleBase(ManagementContext& ctx, int slot) {
  const Horse& h = ctx.horse(slot);
  return h.value * h.health * 5000.0f / 100.0f;
}

float saleOffer(ManagementContext& ctx, int slot) {
  const double base = saleBase(ctx, slot);
  return static_cast<float>(std::floor(base / 2 + ctx.r() * base));
}

void refuseInPanel(ManagementContext& ctx, const Text& line1) {
  ctx.kit.messageLines[1] = ctx.kit.text(line1);
  ctx.kit.messageLines[2].clear();
  ctx.kit.showMessage();
  ctx.kit.waitKey();
  ctx.kit.clearMessageLines();
}

void refuseInPanel(ManagementContext& ctx, const Text& line1, const Text& line2) {
  ctx.kit.messageLines[1] = ctx.kit.text(line1);
  ctx.kit.messageLines[2] = ctx.kit.text(line2);
  ctx.kit.showMessage();
  ctx.kit.waitKey();
  ctx.kit.clearMessageLines();
}

int twoChoicesOrBack(ManagementContext& ctx, const Text& firstLine, const Text& itemLine, const Text& firstItem,
                     const Text& secondItem) {
  Kit& kit = ctx.kit;
  kit.messageLines[1] = kit.text(firstLine);
  kit.showMessage();
  kit.printAt(21, 33, 7, 0, itemLine);
  kit.menuItems[1] = kit.text(firstItem);
  kit.menuItems[2] = kit.text(secondItem);
  kit.menuItems[3] = kit.text(" ZURÜCK"_t);
  const int choice = kit.menuAcross(1, 21, 15, 33, 3);
  if (choice == 3) kit.clearMessage();
  else kit.clearMessageLines();
  return choice;
}

bool noRoomForAnotherHorse(ManagementContext& ctx) {
  // Ten horses is the limit of a stable, and each horse needs a stable unit.
  const Player& pl = ctx.player();
  if (pl.horseCount >= 10) {
    refuseInPanel(ctx, "Sie haben bereits 10 Pferde im Gestüt."_t);
    return true;
  }
  if (pl.horseCount >= pl.stableUnits) {
    refuseInPanel(ctx, "Sie haben kein Platz für ein"_t, "weiteres Pferd."_t);
    return true;
  }
  return false;
}

}  // namespace korven
