// Each player in turn enters up to two horses, each with one of his jockeys.
#include <string>

#include "common/text.h"
#include "common/numbers.h"
#include "raceentry/context.h"

namespace korven {

namespace {

const Text& horsePrompt = "Bitte wählen Sie Ihr Pferd "_t;
const Text& jockeyPrompt = "Bitte wählen Sie den Jockey"_t;

ScreenText jockeyLabel(int slot) { return "JOCKEY "_t + std::to_string(slot); }

Horse& currentHorse(RaceEntryContext& ctx, int slot) { return ctx.state.horse(ctx.currentPlayer, slot); }

// The horse menu lies over the names of the horse list, the jockey menu
// over the jockey labels.
constexpr MenuLayout horseMenu = Down{.row = 6, .column = 32};
constexpr MenuLayout jockeyMenu = Down{.row = 13, .column = 3};

// A refusal in the message area until a key is pressed; then its last line
// is blanked, and the question that follows draws its prompt anew.
void refuse(Kit& kit, const Lines& lines) {
  kit.tell(raceEntryPanel, lines, Wait::ForKey);
  kit.blankLine(raceEntryPanel, 3);
}

}  // namespace

void drawEntryScreen(RaceEntryContext& ctx) {
  Kit& kit = ctx.kit;
  const int p = ctx.currentPlayer;
  const Player& pl = ctx.state.player(p);

  kit.setColor(0, 7);
  ctx.con.clearScreen();
  kit.setColor(14, 1);
  kit.drawBox(4, 1, 27, 1);
  kit.setColor(14, 0);
  kit.drawBox(7, 1, 27, 3);
  kit.setColor(14, 1);
  kit.drawBox(12, 1, 27, 4);
  kit.setColor(14, 0);
  kit.drawBox(4, 31, 48, 12);

  kit.printAt(5, 5, 14, 1, pl.name);

  kit.setColor(14, 0);
  kit.printAt(5, 32, "PFERD      EIN WE  FORM KRA KON ST SP EN GES WEI"_t);
  for (int k = 1; k <= pl.horseCount; ++k) {
    const Horse& h = ctx.state.horse(p, k);
    kit.printAt(k + 6, 32, firstChars(h.name, 10));
    kit.printAt(k + 6, 43,
                formatPattern("##I### I ## I###I###I##I##I##I###I #",
                              {h.racesRun, h.value, h.form, h.strength, h.condition, h.startSkill, h.sprintSkill,
                               h.endSpurtSkill, h.health, h.pastureDays}));
  }

  kit.printAt(13, 14, "WERT   FORM"_t);
  for (int slot = 1; slot <= 3; ++slot) {
    kit.printAt(13 + slot, 3, kit.text(jockeyLabel(slot)));
    const Jockey& j = ctx.state.jockey(p, slot);
    kit.printAt(13 + slot, 14, formatPattern("###    ##  ", {j.value, j.form}));
  }
}

int chooseHorse(RaceEntryContext& ctx) {
  Kit& kit = ctx.kit;
  const int p = ctx.currentPlayer;
  const int count = ctx.state.player(p).horseCount;
  kit.clearLines(raceEntryPanel);
  kit.prompt(raceEntryPanel, horsePrompt);
  // The horses' names, with WEITER below them.
  MenuItems items;
  for (int k = 1; k <= count; ++k) items.push_back(firstChars(ctx.state.horse(p, k).name, 10));
  items.push_back("WEITER    "_t);
  const int choice = kit.choose(items, horseMenu);
  return choice > count ? 0 : choice;
}

std::optional<Refusal> refusalOf(const RaceEntryContext& ctx, int slot) {
  const Horse& h = ctx.state.horse(ctx.currentPlayer, slot);
  if (h.racesRun == 50) return Refusal{"Das Pferd hat schon 50"_t, "Rennen gelaufen."_t};
  if (h.pastureDays > 0) return Refusal{"Das Pferd steht zur Zeit"_t, "auf der Weide."_t};
  if (h.health < 50) return Refusal{"Das Pferd ist für das Ren-"_t, "nen nicht gesund genug."_t};
  if (h.condition < 40 || h.strength < 40) return Refusal{"Das Pferd ist für das Ren-"_t, "nen nicht fit genug."_t};
  if (ctx.entered.at(static_cast<size_t>(horseIndex(ctx.currentPlayer, slot))))
    return Refusal{"Das Pferd ist bereits für"_t, "das Rennen gemeldet."_t};
  return std::nullopt;
}

int enterHorse(RaceEntryContext& ctx, int slot) {
  const int e = ctx.playerEntryCount + 1;
  ctx.playerEntryCount = e;
  ctx.entriesOf.at(static_cast<size_t>(ctx.currentPlayer)) += 1;

  Horse& h = currentHorse(ctx, slot);
  RaceEntry& entry = ctx.field.at(static_cast<size_t>(e));
  entry.present = 1;
  entry.name = h.name;
  entry.controlMark = h.name;
  entry.value = h.value;
  entry.strength = h.strength;
  entry.condition = h.condition;
  entry.startSkill = h.startSkill;
  entry.sprintSkill = h.sprintSkill;
  entry.endSpurtSkill = h.endSpurtSkill;
  entry.trueForm = h.trueForm;

  h.racesRun += 1;
  h.form = h.trueForm;  // from now on the players see the true form
  ctx.entered.at(static_cast<size_t>(horseIndex(ctx.currentPlayer, slot))) = true;
  return e;
}

void chooseJockey(RaceEntryContext& ctx, int e) {
  Kit& kit = ctx.kit;
  const int p = ctx.currentPlayer;
  // A label without a jockey is no answer: the menu comes again.
  const MenuItems labels{jockeyLabel(1), jockeyLabel(2), jockeyLabel(3)};
  for (;;) {
    kit.prompt(raceEntryPanel, jockeyPrompt);
    int slot = kit.choose(labels, jockeyMenu);
    while (slot > ctx.state.player(p).jockeyCount) slot = kit.choose(labels, jockeyMenu);

    Jockey& j = ctx.state.jockey(p, slot);
    if (j.rideEntry > 0) {
      refuse(kit, {"Der Jockey ist bereits für"_t, "", "das Rennen gemeldet."_t});
      continue;
    }
    RaceEntry& entry = ctx.field.at(static_cast<size_t>(e));
    entry.jockeyValue = j.value;
    entry.jockeyTrueForm = j.trueForm;
    j.form = j.trueForm;
    j.rideEntry = e;
    entry.entryLetter = std::string(1, static_cast<char>(64 + e));
    return;
  }
}

void enterForPlayer(RaceEntryContext& ctx) {
  Kit& kit = ctx.kit;
  const Player& pl = ctx.state.player(ctx.currentPlayer);
  drawEntryScreen(ctx);
  for (;;) {
    const int slot = chooseHorse(ctx);
    if (slot == 0) break;
    if (const auto refusal = refusalOf(ctx, slot)) {
      refuse(kit, {"", refusal->first, refusal->second});
      continue;
    }
    chooseJockey(ctx, enterHorse(ctx, slot));
    if (pl.horseCount == 1 || pl.jockeyCount == 1) break;
    if (ctx.entriesOf.at(static_cast<size_t>(ctx.currentPlayer)) >= maxEntriesPerPlayer) break;
  }
  kit.printAt(10, 10, "     ");
}

void enterAllPlayers(RaceEntryContext& ctx) {
  for (int p = 1; p <= ctx.state.playerCount; ++p) {
    ctx.currentPlayer = p;
    ctx.con.setAsker(p);
    const Player& pl = ctx.state.player(p);
    // A stable without a jockey could never leave the jockey choice; such a
    // stable (only from damaged files) is passed over like one without horses.
    if (pl.horseCount == 0 || pl.jockeyCount == 0) continue;
    enterForPlayer(ctx);
  }
  ctx.con.setAsker(KeyOffer::anyone);
}

}  // namespace korven
