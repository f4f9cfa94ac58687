// The end of the stable week: the race is announced with its prize, the
// players settle the two rules of this race, the game is saved and the race
// entry takes over.
#include "common/cp437.h"
#include "common/numbers.h"
#include "common/ring.h"
#include "management/context.h"

namespace korven {

namespace {

void showWarmUpScreen(ManagementContext& ctx) {
  ctx.con.setColor(0, 3);
  ctx.con.clearScreen();
  ctx.con.setColor(1, 7);
  ctx.kit.drawBox(5, 19, 40, 5);
  ctx.con.printAt(7, 22, "Die Pferde werden zum Aufwärm-"_cp437);
  ctx.con.printAt(9, 22, "platz geführt. Bitte warten ..."_cp437);
}

}  // namespace

bool announceRace(ManagementContext& ctx) {
  Kit& kit = ctx.kit;
  GameState& st = ctx.state;

  ctx.con.setColor(0, 3);
  ctx.con.clearScreen();
  ctx.con.setColor(7, 0);
  kit.drawBox(5, 19, 37, 7);
  ctx.con.printAt(7, 22, "     P F E R D E R E N N E N");
  ctx.con.printAt(9, 22, "Melden Sie Ihre Pferde zum Start");
  ctx.con.printAt(11, 22, "und schließen Sie Ihre Wetten ab."_cp437);
  kit.waitKey();

  st.prizeUnits = floorInt(ctx.r() * 100 + 1);
  if (st.prizeUnits < 10) st.prizeUnits = 10;

  ctx.con.setColor(7, 1);
  kit.drawBox(14, 19, 37, 7);
  ctx.con.printAt(16, 22, "        Das Rennen um den");
  ctx.con.printAt(18, 22, "    GROSSEN PREIS der ORMINA");
  ctx.con.printAt(20, 22, "   ist mit DM" + numberText(static_cast<float>(st.prizeUnits) * 10000.0f) + " dotiert.");
  kit.waitKey();

  ctx.con.setColor(7, 4);
  kit.drawBox(9, 5, 35, 7);
  ctx.con.printAt(11, 8, " Sollen die Außenseiter oder"_cp437);
  ctx.con.printAt(12, 8, " die Favoriten die besseren");
  ctx.con.printAt(13, 8, " Startpositionen bekommen ?");
  kit.menuItems[1] = " AUSSENSEITER ";
  kit.menuItems[2] = " FAVORITEN ";
  st.startRule = kit.menuAcross(1, 15, 14, 10, 2) == 1 ? StartRule::Outsiders : StartRule::Favourites;

  ctx.con.setColor(7, 4);
  kit.drawBox(9, 42, 35, 7);
  ctx.con.printAt(11, 44, "Soll beim Vorrücken der Pferde"_cp437);
  ctx.con.printAt(12, 44, "   ihr Wert oder der Zufall");
  ctx.con.printAt(13, 44, "      entscheident sein?");
  kit.menuItems[1] = "     WERT     ";
  kit.menuItems[2] = "   ZUFALL  ";
  st.advanceByChance = kit.menuAcross(1, 15, 14, 46, 2) == 1 ? AdvanceRule::ByValue : AdvanceRule::ByChance;
  kit.waitKey();

  showWarmUpScreen(ctx);
  st.raceCounter += 1;
  if (st.raceCounter > 10) st.raceCounter = 1;
  st.continueFlag = ContinueFlag::GoOn;
  while (!saveForHandOver(st, Program::Management, NextProgram::RaceEntry, ctx.env.folder)) {
    if (!askToRetrySave(ctx)) return false;
    showWarmUpScreen(ctx);
  }
  return true;
}

}  // namespace korven
