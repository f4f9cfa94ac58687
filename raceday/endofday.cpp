#include "common/datafiles.h"
#include "common/ring.h"
#include "common/savefolder.h"
#include "common/text.h"
#include "raceday/context.h"

namespace korven {

namespace {

const Text& stopQuestion = "Stelle beenden? (J)a (N)ein    "_t;

void askToStop(RaceDayContext& ctx) {
  Kit& kit = ctx.kit;
  kit.setColor(0, 3);
  ctx.con.clearScreen();
  kit.setColor(7, 0);
  kit.drawBox(5, 19, 37, 5);
  kit.printAt(7, 22, "Möchten Sie das Spiel an dieser"_t);
  kit.printAt(9, 22, stopQuestion);
}

}  // namespace

NextProgram endRaceDay(RaceDayContext& ctx) {
  Kit& kit = ctx.kit;
  // The end question is the host's, and so is a save of it that failed.
  ctx.con.setAsker(KeyOffer::host);
  // Every screen of the settled race has been shown: a stop from here on
  // comes back to this question.
  const bool endQuestionTakenUp = ctx.takenUpAt && std::holds_alternative<EndQuestion>(*ctx.takenUpAt);
  if (ctx.settlement == Settlement::Bets && !endQuestionTakenUp) {
    saveAsking(ctx.con, ctx.env.folder, [&] { return saveRecord(NextProgram::RaceDay, EndQuestion{}, ctx.env.store); });
  }
  askToStop(ctx);
  // The second key, (N)ein: the players do not stop here, the game goes on.
  const bool goOn = kit.ask(stopQuestion) == 2;
  ctx.state.continueFlag = goOn ? ContinueFlag::GoOn : ContinueFlag::Stop;
  // From this save on the record says that the stable week (or the end)
  // comes next: the race that has just been run is never run again.
  const NextProgram next = goOn ? NextProgram::Management : NextProgram::End;
  saveAsking(ctx.con, ctx.env.folder, [&] { return saveForHandOver(ctx.state, Program::RaceDay, next, ctx.env.store); });
  kit.setColor(7, 0);
  ctx.con.clearScreen();
  kit.printAt(10, 10, "Bitte einen Moment warten ..."_t);
  if (goOn) return NextProgram::Management;
  kit.setColor(7, 0);
  ctx.con.clearScreen();
  return NextProgram::End;
}

}  // namespace korven
