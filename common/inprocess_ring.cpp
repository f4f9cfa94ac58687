#include "common/inprocess_ring.h"

#include "common/datafiles.h"
#include "common/savefolder.h"

namespace korven {

namespace {

ProgramLogic logicOf(const RingPrograms& programs, NextProgram program) {
  switch (program) {
    case NextProgram::RaceEntry: return programs.raceEntry;
    case NextProgram::RaceDay: return programs.raceDay;
    case NextProgram::Management:
    case NextProgram::End: break;
  }
  return programs.management;
}

}  // namespace

void runInProcess(const RingPrograms& programs, const std::function<std::unique_ptr<Console>()>& newConsole,
                  SaveStore& store, AfterStop afterStop, const std::function<std::unique_ptr<Random>()>& newRandom) {
  NextProgram next = NextProgram::Management;
  for (;;) {
    {
      const std::unique_ptr<Console> console = newConsole();
      const std::unique_ptr<Random> random = newRandom ? newRandom() : std::make_unique<GameRandom>();
      try {
        next = runProgram(logicOf(programs, next), *console, *random, store);
      } catch (const SaveAbandoned&) {
        // The players ended the game at a save that failed, with the last
        // whole save: a host that ends with the game tells them so itself;
        // the page goes back to the title as after their "J".
        if (afterStop == AfterStop::Return) throw;
        next = NextProgram::End;
      } catch (const SaveUnfinished&) {
        // A save that cannot be finished: the stable program's start says
        // which file and why, and tries again at the players' word.
        if (afterStop == AfterStop::Return) throw;
        next = NextProgram::End;
      }
    }
    if (next == NextProgram::End) {
      if (afterStop == AfterStop::Return) return;
      next = NextProgram::Management;
    }
  }
}

}  // namespace korven
