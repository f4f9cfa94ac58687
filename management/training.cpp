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

std::string maxHorsesLine(const ManagementContext& ctx, int n) {
  return ctx.text("Sie können maximal "_t) + numberText(static_cast<float>(n)) + ctx.text(" Pferd(e) trainieren."_t);
}

// Why a horse may not train, or nothing when it may. For a sick horse on
// pasture the health has the last word in these four kinds.
const Text* refusal(const Horse& h) {
  if (h.health < 50) return &"Das Pferd ist zum Training nicht gesund genug."_t;
  if (h.pastureDays > 0) return &"Das Pferd steht zur Zeit auf der Weide."_t;
  return nullptr;
}

// The capacity of this training, or -1 when there is no ground to train on.
int openTraining(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  auto& lines = kit.messageLines;
  if (pl.groundUnits > 0) return std::min(pl.groundUnits, floorInt(pl.trainerValue / 10.0));

  const int g = floorInt(ctx.r() * 3);
  if (g == 0) {
    lines[1] = kit.text("Zur Zeit ist leider kein"_t);
    lines[2] = kit.text("Trainingsgelände frei."_t);
    kit.showMessage();
    kit.waitKey();
    kit.clearMessage();
    return -1;
  }
  const float rent = static_cast<float>((floorInt(ctx.r() * 20) + 1) * 1000 * g);
  lines[1] = kit.text("Die Mietkosten für das Trainingsgelände"_t);
  lines[2] = ctx.text("betragen DM "_t) + numberText(rent);
  if (pl.cash < rent) {
    lines[3] = kit.text("Leider haben Sie nicht genug Bargeld."_t);
    kit.showMessage();
    kit.waitKey();
    kit.clearMessage();
    return -1;
  }
  lines[3] = maxHorsesLine(ctx, g);
  lines[4] = kit.text("Möchten Sie mieten?    "_t);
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
    lines[1] = maxHorsesLine(ctx, 0);
    kit.showMessage();
    kit.waitKey();
    return;
  }
  int jockeySlot = 0;
  if (pl.jockeyCount != 0) {
    lines[1] = kit.text("Bitte wählen Sie den Jockey aus."_t);
    kit.showMessage();
    do {
      kit.menuItems[1] = kit.text("JOCKEY 1"_t);
      kit.menuItems[2] = kit.text("JOCKEY 2"_t);
      kit.menuItems[3] = kit.text("JOCKEY 3"_t);
      jockeySlot = kit.menuDown(1, 13, 3, 3);
    } while (ctx.jockey(jockeySlot).value == 0);
  }
  lines[2] = kit.text("Wählen Sie ein das Pferd aus."_t);
  kit.showMessage();
  int k = 0;
  for (;;) {
    k = pickHorse(kit, ctx.state, player);
    const Horse& h = ctx.horse(k);
    if (h.pastureDays > 0) {
      lines[1] = kit.text("Das Pferd steht zur Zeit auf der Weide."_t);
      kit.clearMessageLines();
      kit.showMessage();
      kit.waitKey();
      kit.clearMessageLines();
      continue;
    }
    if (h.health < 50) {
      lines[1] = kit.text("Das Pferd ist zum Training nicht gesund genug."_t);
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
    lines[1] = ctx.text("Form des Jockeys: "_t) + numberText(j.form);
  }
  lines[2] = ctx.text("Form des Pferdes: "_t) + numberText(h.form);
  lines[4] = kit.text("BITTE TASTE DRÜCKEN ..."_t);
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

  static const std::array<const Text*, 6> firstLines{nullptr, nullptr, &"KONDITIONSTRAINING"_t, &"STARTTRAINING"_t,
                                                     &"SPRINTTRAINING"_t, &"ENDSPURTTRAINING"_t};
  lines[1] = kit.text(*firstLines[static_cast<size_t>(kind)]);
  lines[2] = maxHorsesLine(ctx, n);
  if (kind != 5) {
    if (n == 0) {
      kit.showMessage();
      kit.waitKey();
      return;
    }
    lines[3] = kit.text("Wählen Sie ein Pferd aus."_t);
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
    lines[3] = kit.text("Wählen Sie ein Pferd aus."_t);
    kit.showMessage();
  }

  std::array<bool, 11> trainedToday{};
  for (int i = 0; i < n; ++i) {
    for (;;) {
      const int k = pickHorse(kit, ctx.state, player);
      if (trainedToday[static_cast<size_t>(k)]) continue;
      Horse& h = ctx.horse(k);
      if (const Text* why = refusal(h)) {
        lines[1] = kit.text(*why);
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
  kit.printAt(22, 33, pressKeyPromptShort);
  kit.waitKey();
  kit.clearMessage();
}

}  // namespace

void trainHorses(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  auto& lines = kit.messageLines;
  kit.messageTitle = ctx.text("    T R A I N I N G"_t);
  if (ctx.player().horseCount == 0) {
    lines[1] = kit.text("Sie haben keine Pferde zum trainieren."_t);
    kit.showMessage();
    kit.waitKey();
    kit.clearMessage();
    return;
  }
  const int capacity = openTraining(ctx);
  if (capacity < 0) return;

  lines[1] = kit.text("Bitte geben Sie die Art des Trainings an:"_t);
  lines[2] = kit.text(" (1) Form     (2) Kondition  (3) Start "_t);
  lines[3] = kit.text(" (4) Sprint   (5) Spurt      (0) Zurück"_t);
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
