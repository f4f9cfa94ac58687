// The saves of the stable week: the new game as soon as the players have
// confirmed their names, and the game after every player's turn with the
// point of the week that comes next (common/resumepoint.h), so that a new
// start goes on with that turn and the journal of keys with the very key.
#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/ring.h"
#include "common/savefolder.h"
#include "management/context.h"

namespace korven {

void saveWeekPoint(ManagementContext& ctx, const WeekState& next, bool statusShown) {
  // A week begun without the title keeps going without it; after the title
  // (and for a new game) the next start shows it again.
  const ContinueFlag flag = ctx.state.continueFlag == ContinueFlag::GoOn ? ContinueFlag::GoOn : ContinueFlag::Stop;
  saveAsking(
      ctx.con, ctx.env.folder,
      [&] { return saveProgress(ctx.state, Program::Management, flag, NextProgram::Management, next, ctx.env.store); },
      [&] {
        if (statusShown) redrawStatusScreen(ctx);
      });
}

std::optional<WeekState> savedWeekPoint(ManagementContext& ctx) {
  const auto point = resumePoint(NextProgram::Management, ctx.env.store, {ctx.state.playerCount, 0});
  if (!point || !std::holds_alternative<WeekPoint>(*point)) return std::nullopt;
  return std::get<WeekPoint>(*point);
}

}  // namespace korven
