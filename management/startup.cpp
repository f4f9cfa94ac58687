#include <array>
#include <string>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/ring.h"
#include "management/context.h"

namespace korven {

namespace {

void titleScreen(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  kit.setColor(7, 1);
  ctx.con.clearScreen();
  // Five nested frames: blue, green, cyan, red, magenta.
  for (int c = 1; c <= 5; ++c) {
    kit.setColor(c, 0);
    kit.drawBox(4 + c, 19 + c, 42 - 2 * c, 16 - 2 * c);
  }
  kit.printAt(11, 30, 7, 0, "M A R V E N T A");
  kit.printAt(12, 30, "     Version 1.2");
  // Anyone may take the title away; the question after it is the host's.
  ctx.con.setAsker(KeyOffer::anyone);
  kit.waitKey();
  ctx.con.setAsker(KeyOffer::host);
}

// 1 = JA, 2 = NEIN.
int resumeQuestion(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  kit.setColor(7, 0);
  ctx.con.clearScreen();
  kit.setColor(0, 3);
  kit.drawBox(5, 19, 40, 7);
  kit.printAt(7, 22, " Möchten Sie ein gespeichertes Spiel"_t);
  kit.printAt(9, 22, "          wieder aufnehmen ?        "_t);
  return yesNoAcross(ctx, 11);
}

// JA without a saved game: there is nobody whose week could go on. Said
// below the resume box, which ends on row 13.
void noSavedGame(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  kit.printAt(15, 22, 14, 0, "Es ist kein Spiel gespeichert."_t);
  kit.printAt(16, 22, pressKeyPrompt);
  kit.waitKey();
  kit.setColor(7, 0);
}

int numberOfPlayers(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  kit.setColor(0, 7);
  ctx.con.clearScreen();
  kit.setColor(0, 3);
  kit.drawBox(5, 19, 40, 7);
  kit.printAt(7, 21, "   Ein Strategiespiel rund um den"_t);
  kit.printAt(9, 21, "      Pferderennsport für vier"_t);
  kit.printAt(11, 21, "   wett- und rennhungrige Spieler"_t);
  kit.waitKey();
  kit.setColor(3, 1);
  kit.drawBox(14, 19, 40, 6);
  kit.printAt(15, 22, "     Wieviel Spieler sollen von"_t);
  kit.printAt(17, 22, "      Ihnen übernommen werden?"_t);
  return kit.choose({" 1 ", " 2 ", " 3 ", " 4 "}, Across{.row = 20, .firstColumn = 33, .step = 4});
}

// Repeats the prompt and the entry until something other than blanks is typed.
std::string askName(ManagementContext& ctx, int row, std::string_view prompt, int fieldColumn, int length) {
  std::string name;
  while (name.empty()) {
    ctx.kit.printAt(row, 10, prompt);
    name = ctx.kit.editLine(row, fieldColumn, length, nameSet);
  }
  return upperCaseName(name);
}

// The names screen until the players confirm their entries.
std::array<NewPlayer, maxPlayers> askNames(ManagementContext& ctx, int n) {
  Kit& kit = ctx.kit;
  for (;;) {
    std::array<NewPlayer, maxPlayers> names{};
    kit.setColor(7, 1);
    ctx.con.clearScreen();
    kit.setColor(7, 0);
    kit.drawBox(6, 5, 70, 2 * n + 7);
    kit.printAt(8, 10, "Bitte geben Sie nun die Namen der Spieler und Pferde ein:"_t);
    for (int p = 1; p <= n; ++p) {
      NewPlayer& entry = names[static_cast<size_t>(p - 1)];
      const std::string playerPrompt = formatPattern(kit.text("Name von Spieler ## : <            >"_t), {double(p)});
      entry.playerName = askName(ctx, 2 * p + 8, playerPrompt, 33, 12);
      entry.horseName =
          askName(ctx, 2 * p + 9, kit.text("Wie soll Ihr Pferd heißen : <                    >"_t), 39, 20);
    }
    kit.setColor(4, 7);
    kit.printAt(2 * n + 12, 9, " EINGABEN OKAY?"_t);
    kit.printAt(2 * n + 12, 33, "  JA       NEIN "_t);
    if (kit.chooseYesNo(2 * n + 12, 33) == 1) return names;
  }
}

void newGame(ManagementContext& ctx) {
  const int n = numberOfPlayers(ctx);
  ctx.state.playerCount = n;
  ctx.state.raceCounter = 0;
  const auto names = askNames(ctx, n);
  startNewGame(ctx.state, names, n);
  // The new game is kept from the moment its names are confirmed.
  saveWeekPoint(ctx, weekStart, false);
}

}  // namespace

int yesNoAcross(ManagementContext& ctx, int row) {
  ctx.kit.printAt(row, 33, 7, 0, "  JA       NEIN "_t);
  return ctx.kit.chooseYesNo(row, 33);
}

void beginNewGame(ManagementContext& ctx) {
  ctx.con.clearScreen();
  ctx.state = GameState{};
  newGame(ctx);
}

namespace {

// The saved game goes on where its last save left it: in the middle of the
// week, or with the race entry or race day that a stop interrupted, which
// take it up themselves at the very question of the stop.
std::optional<NextProgram> takeUp(ManagementContext& ctx) {
  if (const auto race = interruptedRaceProgram(ctx.env.store)) return race;
  ctx.resumeAt = savedWeekPoint(ctx);
  takeUpSavedGame(ctx.env);
  return std::nullopt;
}

}  // namespace

std::optional<NextProgram> startUp(ManagementContext& ctx) {
  ctx.con.clearScreen();
  ctx.state = loadGameState(Program::Management, ctx.env.store);
  // A game that was not stopped at the end question goes straight on.
  if (ctx.state.continueFlag == ContinueFlag::GoOn) return takeUp(ctx);
  titleScreen(ctx);
  if (resumeQuestion(ctx) == 1) {
    ctx.state = loadGameState(Program::Management, ctx.env.store);
    if (ctx.state.playerCount > 0) return takeUp(ctx);
    noSavedGame(ctx);
  }
  newGame(ctx);
  return std::nullopt;
}

}  // namespace korven
