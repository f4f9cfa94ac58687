// A race entry or race day that was stopped before it could save (Ctrl+C,
// a crash, a closed window) is taken up again: the players start KORVEN1,
// which tells them and hands over to that program; it starts from the last
// save as if its predecessor had just started it.
#include "common/ring.h"
#include "management/context.h"

namespace korven {

std::optional<NextProgram> resumeInterruptedRace(ManagementContext& ctx) {
  const auto due = interruptedRaceProgram(ctx.env.folder);
  if (!due) return std::nullopt;
  // As the warm-up message before the race entry, with room for the line.
  Kit& kit = ctx.kit;
  kit.setColor(0, 3);
  ctx.con.clearScreen();
  kit.setColor(1, 7);
  kit.drawBox(5, 9, 61, 5);
  kit.printAt(7, 12, "Das Rennen wurde unterbrochen und wird jetzt fortgesetzt."_t);
  kit.printAt(9, 12, pressKeyPrompt);
  kit.waitKey();
  return due;
}

}  // namespace korven
