// Training in five kinds on the player's own ground or on a rented one.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/cp437.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

namespace {

std::string maxHorsesLine(int n) {
  return "Sie können maximal "_cp437 + numberText(static_cast<float>(n)) + " Pferd(e) trainieren.";
}

// Why a horse may not train, or "" when it may. For a sick horse on
// pasture the health has the last word in these four kinds.
std::string refusal(const Horse& h) {
  if (h.health < 50) return "Das Pferd ist zum Training nicht gesund genug.";
  if (h.pastureDays > 0) return "Das Pferd steht zur Zeit auf der Weide.";
  return "";
}

// The capacity of this training, or -1 when there is no ground to train on.
int openTraining(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  auto& lines = kit.messageLines;
  if (pl.groundUnits > 0) return std::min(pl.groundUnits, floorInt(pl.trainerValue / 10.0));

  const int g = floorInt(ctx.r() * 3);
  if (g == 0) {
    lines[1] = "Zur Zeit ist leider kein";
    lines[2] = "Trainingsgelände frei."_cp437;
    kit.showMessage();
    kit.waitKey();
    kit.clearMessage();
    return -1;
  }
  const float rent = static_cast<float>((floorInt(ctx.r() * 20) + 1) * 1000 * g);
  lines[1] = "Die Mietkosten für das Trainingsgelände"_cp437;
  lines[2] = "betragen DM " + numberText(rent);
  if (pl.cash < rent) {
    lines[3] = "Leider haben Sie nicht genug Bargeld.";
    kit.showMessage();
    kit.waitKey();
    kit.clearMessage();
    return -1;
  }
  lines[3] = maxHorsesLine(g);
  lines[4] = "Möchten Sie mieten?    "_cp437;
  kit.showMessage();
  if (kit.askYesNo() == 2) {
    kit.clearMessage();
    return -1;
  }
  pl.cash -= rent;
  showPlayerValues(ctx);
  kit.clearMessageLines();
  // A rented ground takes g horses whatever the trainer.
  return g;
}

void formTraining(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  auto& lines = kit.messageLines;
  const int player = ctx.week.currentPlayer;
  // With no horse able to train the horse choice could never be left.
  if (countTrainableHorses(ctx.state, player) == 0) {
    lines[1] = maxHorsesLine(0);
    kit.showMessage();
    kit.waitKey();
    return;
  }
  int jockeySlot = 0;
  if (pl.jockeyCount != 0) {
    lines[1] = "Bitte wählen Sie den Jockey aus."_cp437;
    kit.showMessage();
    do {
      kit.menuItems[1] = "JOCKEY 1";
      kit.menuItems[2] = "JOCKEY 2";
      kit.menuItems[3] = "JOCKEY 3";
      jockeySlot = kit.menuDown(1, 13, 3, 3);
    } while (ctx.jockey(jockeySlot).value == 0);
  }
  lines[2] = "Wählen Sie ein das Pferd aus."_cp437;
  kit.showMessage();
  int k = 0;
  for (;;) {
    k = pickHorse(kit, ctx.state, player);
    const Horse& h = ctx.horse(k);
    if (h.pastureDays > 0) {
      lines[1] = "Das Pferd steht zur Zeit auf der Weide.";
      kit.clearMessageLines();
      kit.showMessage();
      kit.waitKey();
      kit.clearMessageLines();
      continue;
    }
    if (h.health < 50) {
      lines[1] = "Das Pferd ist zum Training nicht gesund genug.";
      kit.showMessage();
      kit.waitKey();
      kit.clearMessageLines();
      continue;
    }
    break;
  }
  Horse& h = ctx.horse(k);
  if (pl.jockeyCount != 0) {
    Jockey& j = ctx.jockey(jockeySlot);
    j.form = j.trueForm;
    h.form = h.trueForm;
    lines[1] = "Form des Jockeys: " + numberText(j.form);
  }
  lines[2] = "Form des Pferdes: " + numberText(h.form);
  lines[4] = "BITTE TASTE DRÜCKEN ..."_cp437;
  kit.clearMessageLines();
  kit.showMessage();
  kit.waitKey();
  // The jockey menu stood on the labels of the property panel.
  drawStatusLabels(ctx);
  showPlayerValues(ctx);
  showHorseList(ctx);
  kit.clearMessage();
}

void skillTraining(ManagementContext& ctx, int kind, int capacity) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  auto& lines = kit.messageLines;
  const int player = ctx.week.currentPlayer;
  const double tv = pl.trainerValue;
  const int t = countTrainableHorses(ctx.state, player);
  int n = std::min({capacity, pl.horseCount, t});
  if (kind != 2) n = std::min(n, floorInt(tv / 10));

  static const std::array<const char*, 6> firstLines{"", "", "KONDITIONSTRAINING", "STARTTRAINING", "SPRINTTRAINING",
                                                     "ENDSPURTTRAINING"};
  lines[1] = firstLines[static_cast<size_t>(kind)];
  lines[2] = maxHorsesLine(n);
  if (kind != 5) {
    if (n == 0) {
      kit.showMessage();
      kit.waitKey();
      return;
    }
    lines[3] = "Wählen Sie ein Pferd aus."_cp437;
    kit.showMessage();
  } else {
    kit.clearMessageLines();
    kit.showMessage();
    kit.waitKey();
    kit.clearMessageLines();
    if (n == 0) {
      kit.waitKey();
      return;
    }
    lines[3] = "Wählen Sie ein Pferd aus."_cp437;
    kit.showMessage();
  }

  std::array<bool, 11> trainedToday{};
  for (int i = 0; i < n; ++i) {
    for (;;) {
      const int k = pickHorse(kit, ctx.state, player);
      if (trainedToday[static_cast<size_t>(k)]) continue;
      Horse& h = ctx.horse(k);
      const std::string why = refusal(h);
      if (!why.empty()) {
        lines[1] = why;
        kit.clearMessageLines();
        kit.showMessage();
        kit.waitKey();
        kit.clearMessageLines();
        continue;
      }
      trainedToday[static_cast<size_t>(k)] = true;
      if (kind == 2) {
        const float gain = static_cast<float>(floorInt(ctx.r() * tv / 2 + tv / 10));
        h.condition = std::min(99.0f, h.condition + gain);
      } else {
        const float gain = static_cast<float>(floorInt(ctx.r() * (tv / 10 + 1) + 1));
        float& skill = kind == 3 ? h.startSkill : kind == 4 ? h.sprintSkill : h.endSpurtSkill;
        skill = std::min(10.0f, skill + gain);
      }
      break;
    }
  }
  showPlayerValues(ctx);
  showHorseList(ctx);
  if (kind == 5) ctx.con.setColor(0, 3);
  ctx.con.printAt(22, 33, pressKeyShort);
  kit.waitKey();
  kit.clearMessage();
}

}  // namespace

void trainHorses(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  auto& lines = kit.messageLines;
  kit.messageTitle = "    T R A I N I N G";
  if (ctx.player().horseCount == 0) {
    lines[1] = "Sie haben keine Pferde zum trainieren.";
    kit.showMessage();
    kit.waitKey();
    kit.clearMessage();
    return;
  }
  const int capacity = openTraining(ctx);
  if (capacity < 0) return;

  lines[1] = "Bitte geben Sie die Art des Trainings an:";
  lines[2] = " (1) Form     (2) Kondition  (3) Start ";
  lines[3] = " (4) Sprint   (5) Spurt      (0) Zurück"_cp437;
  kit.showMessage();
  kit.waitKey(choiceOf("123450"));
  const int kind = digitValue(kit.lastKey);
  // Only 1..5 are offered; every other key, 6..9 too, goes back.
  if (kind < 1 || kind > 5) {
    kit.clearMessage();
    return;
  }
  kit.clearMessageLines();
  if (kind == 1) formTraining(ctx);
  else skillTraining(ctx, kind, capacity);
}

}  // namespace korven
