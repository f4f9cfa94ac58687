// Horses joining and leaving a stable, and what the market pays for one.
#include <cmath>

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
  ctx.con.printAt(20, 33, "Name des Pferdes : <                    >");
  std::string name;
  while (name.empty()) name = ctx.kit.editLine(20, 53, 20, nameSet);
  ctx.horse(slot).name = padName(upperCaseName(name));
  if (fromRestart) return;
  showHorseList(ctx);
  ctx.con.printAt(22, 33, 0, 3, "Bitte Taste dr\x81" "cken ...");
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

}  // namespace korven
