// Training ground and stables, the pasture and the vet.
#include <algorithm>
#include <string>

#include "common/numbers.h"
#include "management/context.h"

namespace korven {

namespace {

struct ExtensionTexts {
  const char* title;
  const char* limit1;
  const char* debt1;
  const char* question1;
};

const char* const biggerLine = "vergr\x94\xE1" "ert werden.";
const char* const debtLine2 = "schuldung zur Zeit nicht vergr\x94\xE1" "ert werden.";

void showLines(ManagementContext& ctx, const std::string& line1, const std::string& line2) {
  ctx.kit.messageLines[1] = line1;
  ctx.kit.messageLines[2] = line2;
  ctx.kit.showMessage();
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
  kit.messageTitle = texts.title;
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
  showLines(ctx, texts.question1, "vergr\x94\xE1" "ert werden?");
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
  ctx.con.printAt(22, 33, 0, 3, pressKeyShort);
  endWithKey(ctx);
}

}  // namespace

void extendGround(ManagementContext& ctx) {
  static const ExtensionTexts texts{"  TRAININGSGEL\x8E" "NDE", "Ihr Trainingsgel\x84" "nde kann nicht mehr",
                                    "Ihr Trainingsgel\x84" "nde kann wegen \x9A" "ber-",
                                    "Um wieviele Einheiten soll das Gel\x84" "nde"};
  extendUnits(ctx, ctx.player().groundUnits, texts);
}

void extendStables(ManagementContext& ctx) {
  static const ExtensionTexts texts{"  S T A L L U N G", "Ihre Stallungen k\x94nnen nicht mehr",
                                    "Ihre Stallungen k\x94nnen wegen \x9A" "ber-",
                                    "Um wieviele Einheiten sollen die Stallungen"};
  extendUnits(ctx, ctx.player().stableUnits, texts);
}

void sendToPasture(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  const Player& pl = ctx.player();
  kit.messageTitle = "     W E I D E";
  if (pl.horseCount == 0) {
    showLines(ctx, "Sie besitzen leider kein Pferd.", pressKeyText);
    kit.waitKey();
    kit.clearMessageLines();
    return;
  }
  bool allOnPasture = true;
  for (int k = 1; k <= pl.horseCount; ++k)
    if (ctx.horse(k).pastureDays <= 0) allOnPasture = false;
  if (allOnPasture) {
    showLines(ctx, "Alle Pferde sind bereits auf der Weide.", pressKeyText);
    kit.waitKey();
    kit.clearMessageLines();
    return;
  }
  kit.messageLines[1] = "Welches Pferd soll zur Erholung auf die Weide?";
  kit.showMessage();
  int k = pickHorse(kit, ctx.state, ctx.week.currentPlayer);
  while (ctx.horse(k).pastureDays > 0) {
    kit.messageLines[1] = "Das Pferd steht schon auf der Weide.";
    kit.clearMessageLines();
    kit.showMessage();
    kit.waitKey();
    kit.clearMessageLines();
    k = pickHorse(kit, ctx.state, ctx.week.currentPlayer);
  }
  kit.messageLines[1] = "Geben Sie bitte die Anzahl der Tage an.";
  kit.clearMessageLines();
  kit.showMessage();
  for (int d = 1; d <= 9; ++d) kit.menuItems[static_cast<size_t>(d)] = " " + std::to_string(d) + " ";
  const int days = kit.menuAcross(1, 22, 4, 33, 9);
  ctx.horse(k).pastureDays = static_cast<float>(days);
  showHorseList(ctx);
  ctx.con.printAt(21, 33, 0, 3, pressKeyShort);
  endWithKey(ctx);
}

void callVet(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  kit.messageTitle = "  T I E R A R Z T";
  if (pl.horseCount == 0) {
    kit.messageLines[1] = "Sie haben zur Zeit keine Pferde.";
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
  showLines(ctx, "Die Behandlung der Tiere kostet Sie DM " + numberText(price), pressKeyText);
  showPlayerValues(ctx);
  // The horse list shows the health as the vet left it.
  showHorseList(ctx);
  endWithKey(ctx);
}

}  // namespace korven
