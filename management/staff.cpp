// Jockeys and trainer: hiring when one happens to be free, dismissing
// against a severance, replacing the trainer.
#include <optional>
#include <string>

#include "common/cp437.h"
#include "common/numbers.h"
#include "management/context.h"

namespace korven {

namespace {

const Text& jockeyTitle = "   J O C K E Y"_t;
const Text& trainerTitle = "   T R A I N E R"_t;

// Nobody free this time: the message, a key, and the action is over.
void nobodyFree(ManagementContext& ctx, const Text& title, const Text& line) {
  ctx.kit.clearLines(stablePanel);
  tellStable(ctx.kit, title, {line}, Wait::ForKey);
  ctx.kit.clear(stablePanel);
}

// After a hiring, the prompt at (22, 33) until a key.
void endWithPrompt(ManagementContext& ctx, const Text& prompt) {
  ctx.kit.printAt(22, 33, 0, 3, prompt);
  ctx.kit.waitKey();
  ctx.kit.clear(stablePanel);
}

// Two in three times someone is free to hire: his value, or nothing once
// the player has been told that nobody is. The draws: whether someone is
// free, then his value.
std::optional<float> candidate(ManagementContext& ctx, const Text& title, const Text& nobodyLine) {
  if (floorInt(ctx.r() * 3) == 0) {
    nobodyFree(ctx, title, nobodyLine);
    return std::nullopt;
  }
  return static_cast<float>(floorInt(ctx.r() * 25) + 1);
}

void hireJockey(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  const std::optional<float> candidateValue = candidate(ctx, jockeyTitle, "Zur Zeit ist kein Jockey frei."_t);
  if (!candidateValue) return;
  const float value = *candidateValue;
  tellStable(kit, jockeyTitle,
             {"Der Jockey hat einen Wert von "_t + numberText(value), "Wollen Sie ihn verpflichten?"_t});
  if (!kit.confirm(stablePanel)) {
    kit.clear(stablePanel);
    return;
  }
  pl.jockeyCount += 1;
  Jockey& j = ctx.jockey(pl.jockeyCount);
  j = Jockey{};
  j.value = value;
  // The shown form stays 0 until a form training reveals the true one;
  // its draw comes only after the JA.
  j.trueForm = static_cast<float>(floorInt(ctx.r() * 10));
  showPlayerValues(ctx);
  endWithPrompt(ctx, pressKeyPrompt);
}

void dismissJockey(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  kit.clear(stablePanel);
  tellStable(kit, jockeyTitle, {"Welchen Jockey möchten Sie entlassen?"_t});
  // The choice stands on the jockey labels of the property panel; an empty
  // slot is simply asked again.
  int j = 0;
  do j = chooseJockeySlot(ctx);
  while (j > pl.jockeyCount);
  // The choice is made: the labels are the panel's again, none highlighted.
  drawJockeyLabels(ctx);

  const float severance = ctx.jockey(j).value * 1000;
  kit.clear(stablePanel);
  tellStable(kit, jockeyTitle,
             {"Eine Entlassung kostet Sie DM "_t + money(severance), "Trotzdem entlassen?"_t});
  if (!kit.confirm(stablePanel)) {
    kit.clear(stablePanel);
    return;
  }
  pl.cash -= severance;
  showPlayerValues(ctx);
  const bool last = j == pl.jockeyCount;
  removeJockeySlot(ctx.state, ctx.week.currentPlayer, j);
  showPlayerValues(ctx);
  if (last) kit.printAt(22, 33, 14, 1, "BITTE TASTE DRÜCKEN ..."_t);
  else kit.printAt(22, 33, 0, 3, pressKeyPrompt);
  kit.waitKey();
  kit.clear(stablePanel);
}

}  // namespace

void jockeyAction(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  for (;;) {
    const int choice = twoChoicesOrBack(ctx, jockeyTitle, "Möchten Sie einen Jockey "_t,
                                        "  VERPFLICHTEN   ENTLASSEN    ZURÜCK "_t, "  VERPFLICHTEN  "_t,
                                        " ENTLASSEN     "_t);
    if (choice == 3) return;
    if (choice == 1) {
      if (pl.jockeyCount >= 3) {
        refuseInPanel(ctx, jockeyTitle, {"Sie haben bereits drei Jockeys unter"_t, "Vertrag."_t});
        continue;
      }
      hireJockey(ctx);
      return;
    }
    // The last jockey stays: without one no horse could be entered.
    if (pl.jockeyCount <= 1) {
      kit.clear(stablePanel);
      tellStable(kit, jockeyTitle, {"Sie haben nur noch einen Jockey."_t}, Wait::ForKey);
      kit.clear(stablePanel);
      continue;
    }
    dismissJockey(ctx);
    return;
  }
}

void trainerAction(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  Player& pl = ctx.player();
  const std::optional<float> candidateValue = candidate(ctx, trainerTitle, "Zur Zeit ist kein Trainer frei."_t);
  if (!candidateValue) return;
  const float value = *candidateValue;
  const float severance = pl.trainerValue * 2000;
  kit.clearLines(stablePanel);
  const ScreenText costLine = "Eine Entlassung kostet Sie DM "_t + money(severance);
  if (pl.cash < severance) {
    tellStable(kit, trainerTitle, {costLine, "Ihre Barschaft reicht leider nicht aus."_t}, Wait::ForKey);
    kit.clear(stablePanel);
    return;
  }
  tellStable(kit, trainerTitle,
             {costLine, "Der neue Trainer hat einen Wert von "_t + numberText(value),
              "Wollen Sie ihn verpflichten?"_t});
  if (!kit.confirm(stablePanel)) {
    kit.clear(stablePanel);
    return;
  }
  pl.cash -= severance;
  pl.trainerValue = value;
  showPlayerValues(ctx);
  endWithPrompt(ctx, pressKeyPromptShort);
}

int chooseJockeySlot(ManagementContext& ctx) {
  return ctx.kit.choose({"JOCKEY 1"_t, "JOCKEY 2"_t, "JOCKEY 3"_t}, Down{.row = 13, .column = 3});
}

}  // namespace korven
