// Training ground and stables, the pasture and the vet.
#include <algorithm>
#include <string>

#include "common/cp437.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

namespace {

struct ExtensionTexts {
  const Text& title;
  const Text& limit1;
  const Text& debt1;
  const Text& question1;
};

const Text& biggerLine = "vergrößert werden."_t;
const Text& debtLine2 = "schuldung zur Zeit nicht vergrößert werden."_t;

void showLines(ManagementContext& ctx, const std::string& line1, const Text& line2) {
  ctx.kit.messageLines[1] = line1;
  ctx.kit.messageLines[2] = ctx.kit.text(line2);
  ctx.kit.showMessage();
}

void showLines(ManagementContext& ctx, const Text& line1, const Text& line2) {
  showLines(ctx, ctx.text(line1), line2);
}

void endWithKey(ManagementContext& ctx) {
  ctx.kit.waitKey();
  ctx.kit.clearMessage();
}

// Ground and stables grow the same way: by 1 or 2 units up to 10, refused
// only when the player is already in debt; the price is not compared with
// the cash.
void extendUnits(ManagementContext& ctx, int& units, const ExtensionTexts& texts) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  kit.messageTitle = ctx.text(texts.title);
  if (units >= 10) {
    showLines(ctx, texts.limit1, biggerLine);
    endWithKey(ctx);
    return;
  }
  if (pl.cash < 0) {
    showLines(ctx, texts.debt1, debtLine2);
    endWithKey(ctx);
    return;
  }
  showLines(ctx, texts.question1, "vergrößert werden?"_t);
  kit.menuItems[1] = " 1 ";
  kit.menuItems[2] = " 2 ";
  kit.menuItems[3] = " 0 ";
  const int choice = kit.menuAcross(1, 22, 4, 33, 3);
  if (choice == 3) {
    kit.clearMessage();
    return;
  }
  const int n = choice;
  if (units + n > 10) {
    kit.clearMessage();
    showLines(ctx, texts.limit1, biggerLine);
    endWithKey(ctx);
    return;
  }
  pl.cash -= 500000.0f * static_cast<float>(n);
  units += n;
  showPlayerValues(ctx);
  kit.printAt(22, 33, 0, 3, pressKeyPromptShort);
  endWithKey(ctx);
}

}  // namespace

void extendGround(ManagementContext& ctx) {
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
  kit.messageTitle = ctx.text("     W E I D E"_t);
  if (pl.horseCount == 0) {
    showLines(ctx, "Sie besitzen leider kein Pferd."_t, pressKeyPrompt);
    kit.waitKey();
    kit.clearMessageLines();
    return;
  }
  bool allOnPasture = true;
  for (int k = 1; k <= pl.horseCount; ++k)
    if (ctx.horse(k).pastureDays <= 0) allOnPasture = false;
  if (allOnPasture) {
    showLines(ctx, "Alle Pferde sind bereits auf der Weide."_t, pressKeyPrompt);
    kit.waitKey();
    kit.clearMessageLines();
    return;
  }
  kit.messageLines[1] = kit.text("Welches Pferd soll zur Erholung auf die Weide?"_t);
  kit.showMessage();
  int k = pickHorse(kit, ctx.state, ctx.week.currentPlayer);
  while (ctx.horse(k).pastureDays > 0) {
    kit.messageLines[1] = kit.text("Das Pferd steht schon auf der Weide."_t);
    kit.clearMessageLines();
    kit.showMessage();
    kit.waitKey();
    kit.clearMessageLines();
    k = pickHorse(kit, ctx.state, ctx.week.currentPlayer);
  }
  kit.messageLines[1] = kit.text("Geben Sie bitte die Anzahl der Tage an."_t);
  kit.clearMessageLines();
  kit.showMessage();
  for (int d = 1; d <= 9; ++d) kit.menuItems[static_cast<size_t>(d)] = " " + std::to_string(d) + " ";
  const int days = kit.menuAcross(1, 22, 4, 33, 9);
  ctx.horse(k).pastureDays = static_cast<float>(days);
  showHorseList(ctx);
  kit.printAt(21, 33, 0, 3, pressKeyPromptShort);
  endWithKey(ctx);
}

void callVet(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  kit.messageTitle = ctx.text("  T I E R A R Z T"_t);
  if (pl.horseCount == 0) {
    kit.messageLines[1] = kit.text("Sie haben zur Zeit keine Pferde."_t);
    kit.showMessage();
    kit.waitKey();
    kit.clearMessageLines();
    return;
  }
  // Every horse is treated, also those on pasture.
  for (int k = 1; k <= pl.horseCount; ++k) {
    Horse& h = ctx.horse(k);
    h.health = std::min(99.0f, h.health + static_cast<float>(floorInt(ctx.r() * 10 + 1)));
  }
  const float price = 5000.0f * static_cast<float>(pl.horseCount);
  pl.cash -= price;
  showLines(ctx, ctx.text("Die Behandlung der Tiere kostet Sie DM "_t) + numberText(price), pressKeyPrompt);
  showPlayerValues(ctx);
  // The horse list shows the health as the vet left it.
  showHorseList(ctx);
  endWithKey(ctx);
}

}  // namespace korven
