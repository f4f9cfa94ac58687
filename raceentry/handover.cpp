// Saving the game and the race field before the race day takes over.
#include "common/datafiles.h"
#include "common/text.h"
#include "common/ring.h"
#include "common/savefolder.h"
#include "raceentry/context.h"

namespace korven {

namespace {

// The entries are made and cannot be made again, so there is no way round
// the save: the player is asked to try again until it succeeds.
void reportFailedSave(RaceEntryContext& ctx) {
  Kit& kit = ctx.kit;
  const int error = lastSaveError();
  kit.setColor(7, 4);
  ctx.con.clearScreen();
  kit.setColor(14, 4);
  kit.drawBox(8, 19, 40, 5);
  kit.printAt(10, 22, "Der Spielstand"_t);
  kit.printAt(11, 22, "konnte nicht gespeichert werden."_t);
  kit.printAt(12, 22, "Bitte Taste drücken, um es noch"_t);
  kit.printAt(13, 22, "einmal zu versuchen."_t);
  kit.setColor(7, 4);
  printFolderAndCause(ctx.con, 16, 22, ctx.env.folder, 50, error);
  kit.waitKey();
}

}  // namespace

void saveRaceEntry(RaceEntryContext& ctx) {
  ctx.state.continueFlag = ContinueFlag::None;
  // The game and the race field in one commit: the record that the race day
  // is due never stands without the field it is to run.
  while (!saveForHandOver(ctx.state, ctx.field, ctx.fieldCount(), ctx.env.folder)) reportFailedSave(ctx);
}

void showWaitingMessage(RaceEntryContext& ctx) {
  Kit& kit = ctx.kit;
  kit.setColor(4, 1);
  ctx.con.clearScreen();
  kit.setColor(1, 3);
  kit.drawBox(9, 19, 32, 1);
  kit.printAt(10, 20, 7, 0, " Bitte einen Moment warten ..."_t);
}

}  // namespace korven
