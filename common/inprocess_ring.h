// The ring in one process, for the hosts that cannot start a program in
// place of the running one (the page, the window): the three programs one
// after another in the order their logic hands over, each on a fresh console
// and a fresh random source, each starting from the saved files as after a
// fresh start.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "common/program.h"

namespace korven {

// The three programs' logic; the host links them, the core does not.
struct RingPrograms {
  ProgramLogic management;
  ProgramLogic raceEntry;
  ProgramLogic raceDay;
};

// What the ring does when the players stop after a race.
enum class AfterStop {
  BackToTitle,  // the stable program again, with its title and resume question
  Return,       // runInProcess returns; a save the players gave up (SaveAbandoned) reaches the host
};

// Runs the ring from the stable program on. newConsole gives each program
// its console; the previous one is gone before the next is made. newRandom
// gives each its random source (a test's scripted draws); without it each
// program gets a fresh one from the clock.
// Every program reaches the folder through the game's store, which holds
// the folder's lock for the whole ring.
void runInProcess(const RingPrograms& programs, const std::function<std::unique_ptr<Console>()>& newConsole,
                  SaveStore& store, AfterStop afterStop, const std::function<std::unique_ptr<Random>()>& newRandom = {});

}  // namespace korven
