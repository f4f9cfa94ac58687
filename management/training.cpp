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

const Text& trainingTitle = "    T R A I N I N G"_t;

// English counts the horses: "1 horse", "3 horses".
ScreenText maxHorsesLine(int n) {
  const auto horses = static_cast<float>(n);
  return "Sie können maximal "_t + numberText(horses) + ScreenText::counted(" Pferd(e) trainieren."_t, horses);
}

const Text& refusalLine(NotTrainable why) {
  return why == NotTrainable::OnPasture ? "Das Pferd steht zur Zeit auf der Weide."_t
                                        : "Das Pferd ist zum Training nicht gesund genug."_t;
}

void tell(ManagementContext& ctx, const Lines& lines, Wait wait = Wait::No) {
  tellStable(ctx.kit, trainingTitle, lines, wait);
}

// The capacity of this training, or -1 when there is no ground to train on.
int openTraining(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  if (pl.groundUnits > 0) return std::min(pl.groundUnits, floorInt(pl.trainerValue / 10.0));

  // Without a ground of his own: whether one is free, then its rent.
  const int g = floorInt(ctx.r() * 3);
  if (g == 0) {
    endWithMessage(ctx, trainingTitle, {"Zur Zeit ist leider kein"_t, "Trainingsgelände frei."_t});
    return -1;
  }
  const float rent = static_cast<float>((floorInt(ctx.r() * 20) + 1) * 1000 * g);
  const ScreenText rentLine = "betragen DM "_t + money(rent);
  if (pl.cash < rent) {
    endWithMessage(ctx, trainingTitle, {"Die Mietkosten für das Trainingsgelände"_t, rentLine,
                         "Leider haben Sie nicht genug Bargeld."_t});
    return -1;
  }
  tell(ctx, {"Die Mietkosten für das Trainingsgelände"_t, rentLine, maxHorsesLine(g),
             "Möchten Sie mieten?    "_t});
  if (!kit.confirm(stablePanel)) {
    kit.clear(stablePanel);
    return -1;
  }
  pl.cash -= rent;
  showPlayerValues(ctx);
  kit.clearLines(stablePanel);
  // A rented ground takes g horses whatever the trainer.
  return g;
}

// A refused horse: the reason until a key, then the lines are blanked for
// the next choice.
void refuseHorse(ManagementContext& ctx, NotTrainable why, bool blankFirst) {
  if (blankFirst) ctx.kit.clearLines(stablePanel);
  tell(ctx, {refusalLine(why)}, Wait::ForKey);
  ctx.kit.clearLines(stablePanel);
}

void formTraining(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  // With no horse able to train the horse choice could never be left.
  if (countTrainableHorses(ctx.state, ctx.week.currentPlayer) == 0) {
    tell(ctx, {maxHorsesLine(0)}, Wait::ForKey);
    return;
  }
  int jockeySlot = 0;
  if (pl.jockeyCount != 0) {
    tell(ctx, {"Bitte wählen Sie den Jockey aus."_t});
    do jockeySlot = chooseJockeySlot(ctx);
    while (ctx.jockey(jockeySlot).value == 0);
  }
  tell(ctx, {"", "Wählen Sie ein das Pferd aus."_t});
  int k = 0;
  for (;;) {
    k = pickHorse(ctx);
    const std::optional<NotTrainable> why = whyNotTrainable(ctx.horse(k), true);
    if (!why) break;
    // The refusal of a horse on pasture stands alone; that of a sick one
    // is written over what the panel shows.
    refuseHorse(ctx, *why, *why == NotTrainable::OnPasture);
  }
  Horse& h = ctx.horse(k);
  ScreenText jockeyLine;
  if (pl.jockeyCount != 0) {
    Jockey& j = ctx.jockey(jockeySlot);
    j.form = j.trueForm;
    h.form = h.trueForm;
    jockeyLine = "Form des Jockeys: "_t + numberText(j.form);
  }
  kit.clearLines(stablePanel);
  tell(ctx, {jockeyLine, "Form des Pferdes: "_t + numberText(h.form), "", "BITTE TASTE DRÜCKEN ..."_t},
       Wait::ForKey);
  // The jockey menu stood on the labels of the property panel.
  drawStatusLabels(ctx);
  showPlayerValues(ctx);
  showHorseList(ctx);
  kit.clear(stablePanel);
}

void skillTraining(ManagementContext& ctx, int kind, int capacity) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  const double tv = pl.trainerValue;
  const int t = countTrainableHorses(ctx.state, ctx.week.currentPlayer);
  int n = std::min({capacity, pl.horseCount, t});
  if (kind != 2) n = std::min(n, floorInt(tv / 10));

  static const std::array<const Text*, 6> firstLines{nullptr, nullptr, &"KONDITIONSTRAINING"_t, &"STARTTRAINING"_t,
                                                     &"SPRINTTRAINING"_t, &"ENDSPURTTRAINING"_t};
  const Lines maximum{*firstLines[static_cast<size_t>(kind)], maxHorsesLine(n)};
  if (kind != 5) {
    if (n == 0) {
      tell(ctx, maximum, Wait::ForKey);
      return;
    }
    tell(ctx, {maximum[0], maximum[1], "Wählen Sie ein Pferd aus."_t});
  } else {
    kit.clearLines(stablePanel);
    tell(ctx, maximum, Wait::ForKey);
    kit.clearLines(stablePanel);
    if (n == 0) {
      kit.waitKey();
      return;
    }
    tell(ctx, {"", "", "Wählen Sie ein Pferd aus."_t});
  }

  std::array<bool, 11> trainedToday{};
  for (int i = 0; i < n; ++i) {
    for (;;) {
      const int k = pickHorse(ctx);
      if (trainedToday[static_cast<size_t>(k)]) continue;
      Horse& h = ctx.horse(k);
      if (const std::optional<NotTrainable> why = whyNotTrainable(h)) {
        refuseHorse(ctx, *why, true);
        continue;
      }
      trainedToday[static_cast<size_t>(k)] = true;
      // The gain's draw comes with each horse trained, after its choice.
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
  kit.clear(stablePanel);
}

}  // namespace

std::optional<NotTrainable> whyNotTrainable(const Horse& h, bool formTraining) {
  const bool onPasture = h.pastureDays > 0;
  if (onPasture && formTraining) return NotTrainable::OnPasture;
  if (h.health < 50) return NotTrainable::NotHealthy;
  if (onPasture) return NotTrainable::OnPasture;
  return std::nullopt;
}

int countTrainableHorses(const GameState& state, int player) {
  int n = 0;
  for (int k = 1; k <= state.player(player).horseCount; ++k)
    if (!whyNotTrainable(state.horse(player, k))) ++n;
  return n;
}

void trainHorses(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  if (ctx.player().horseCount == 0) {
    endWithMessage(ctx, trainingTitle, {"Sie haben keine Pferde zum trainieren."_t});
    return;
  }
  const int capacity = openTraining(ctx);
  if (capacity < 0) return;

  tell(ctx, {"Bitte geben Sie die Art des Trainings an:"_t, " (1) Form     (2) Kondition  (3) Start "_t,
             " (4) Sprint   (5) Spurt      (0) Zurück"_t});
  // A non-digit counts as 0.
  const int kind = std::max(0, kit.waitKey(choiceOf("123450")).digit());
  // Only 1..5 are offered; every other key, 6..9 too, goes back.
  if (kind < 1 || kind > 5) {
    kit.clear(stablePanel);
    return;
  }
  kit.clearLines(stablePanel);
  if (kind == 1) formTraining(ctx);
  else skillTraining(ctx, kind, capacity);
}

}  // namespace korven
