// Saving the game and the race field before the race day takes over.
#include "common/datafiles.h"
#include "common/text.h"
#include "common/ring.h"
#include "common/savefolder.h"
#include "raceentry/context.h"

namespace korven {

void saveRaceEntry(RaceEntryContext& ctx) {
  ctx.state.continueFlag = ContinueFlag::None;
  // The game and the race field in one commit: the record that the race day
  // is due never stands without the field it is to run.
  saveAsking(ctx.con, ctx.env.folder, [&] { return saveForHandOver(ctx.state, ctx.field, ctx.fieldCount(), ctx.env.store); });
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
