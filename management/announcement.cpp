// The end of the stable week: the race is announced with its prize, the
// players settle the two rules of this race, the game is saved and the race
// entry takes over.
#include "common/cp437.h"
#include "common/numbers.h"
#include "common/ring.h"
#include "common/savefolder.h"
#include "management/context.h"

namespace korven {

namespace {

void showWarmUpScreen(ManagementContext& ctx) {
  ctx.con.setColor(0, 3);
  ctx.con.clearScreen();
  ctx.con.setColor(1, 7);
  ctx.kit.drawBox(5, 19, 40, 5);
  ctx.kit.printAt(7, 22, "Die Pferde werden zum Aufwärm-"_t);
  ctx.kit.printAt(9, 22, "platz geführt. Bitte warten ..."_t);
}

// A rule of the race asked in a red box: the question's three lines from
// textColumn, the two choices across row 15 from menuColumn; 1 or 2.
int askRule(ManagementContext& ctx, int boxColumn, int textColumn, const Lines& question, const MenuItems& choices,
            int menuColumn) {
  ctx.con.setColor(7, 4);
  ctx.kit.drawBox(9, boxColumn, 35, 7);
  for (int i = 0; i < 3; ++i) ctx.kit.printAt(11 + i, textColumn, ctx.kit.text(question[static_cast<size_t>(i)]));
  return ctx.kit.choose(choices, Across{.row = 15, .firstColumn = menuColumn, .step = 14});
}

}  // namespace

void announceRace(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  ctx.con.setAsker(KeyOffer::anyone);
  GameState& st = ctx.state;

  ctx.con.setColor(0, 3);
  ctx.con.clearScreen();
  ctx.con.setColor(7, 0);
  kit.drawBox(5, 19, 37, 7);
  kit.printAt(7, 22, "     P F E R D E R E N N E N"_t);
  kit.printAt(9, 22, "Melden Sie Ihre Pferde zum Start"_t);
  kit.printAt(11, 22, "und schließen Sie Ihre Wetten ab."_t);
  kit.waitKey();

  st.prizeUnits = floorInt(ctx.r() * 100 + 1);
  if (st.prizeUnits < 10) st.prizeUnits = 10;

  ctx.con.setColor(7, 1);
  kit.drawBox(14, 19, 37, 7);
  kit.printAt(16, 22, "        Das Rennen um den"_t);
  kit.printAt(18, 22, "    GROSSEN PREIS der ORMINA"_t);
  ctx.con.printAt(20, 22, ctx.text("   ist mit DM"_t + money(static_cast<float>(st.prizeUnits) * 10000.0f) +
                                   " dotiert."_t));
  kit.waitKey();

  st.startRule = askRule(ctx, 5, 8, {" Sollen die Außenseiter oder"_t, " die Favoriten die besseren"_t,
                                      " Startpositionen bekommen ?"_t},
                         {" AUSSENSEITER "_t, " FAVORITEN "_t}, 10) == 1
                     ? StartRule::Outsiders
                     : StartRule::Favourites;
  st.advanceByChance = askRule(ctx, 42, 44, {"Soll beim Vorrücken der Pferde"_t, "   ihr Wert oder der Zufall"_t,
                                             "      entscheident sein?"_t},
                               {"     WERT     "_t, "   ZUFALL  "_t}, 46) == 1
                           ? AdvanceRule::ByValue
                           : AdvanceRule::ByChance;
  kit.waitKey();

  showWarmUpScreen(ctx);
  st.raceCounter += 1;
  if (st.raceCounter > 10) st.raceCounter = 1;
  st.continueFlag = ContinueFlag::GoOn;
  saveAsking(
      ctx.con, ctx.env.folder,
      [&] { return saveForHandOver(st, Program::Management, NextProgram::RaceEntry, ctx.env.store); },
      [&] { showWarmUpScreen(ctx); });
}

}  // namespace korven
