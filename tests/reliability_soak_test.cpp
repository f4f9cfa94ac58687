// The monkey soak through the whole ring. The seed is printed; the same
// seed replays the same run:
//   reliability_soak_test --gtest_filter=*Replay* with KORVEN_SOAK_SEED set
// The long run (see the README) is the disabled test below.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/datafiles.h"
#include "support/fixtures.h"
#include "support/soak.h"

namespace korven::testing {
namespace {

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtoull(v, nullptr, 10) : fallback;
}

SoakReport soak(const SoakOptions& o) {
  ScratchFolder folder;
  std::printf("soak seed %llu, %d weeks, players %d\n", static_cast<unsigned long long>(o.seed), o.weeks, o.players);
  const auto t0 = std::chrono::steady_clock::now();
  SoakReport r = runSoak(o, folder.path());
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("soak seed %llu: %d weeks, %d hand-overs, %d stops and new starts, %ld keys, %.1f s\n",
              static_cast<unsigned long long>(o.seed), r.weeks, r.handOvers, r.stops, r.keys, secs);
  for (const auto& f : r.failures) ADD_FAILURE() << f << "\nlast screen:\n" << r.lastScreen;
  return r;
}

TEST(ReliabilitySoak, TwentyWeeksFromTheNewGameDialog) {
  SoakOptions o;
  o.seed = envNumber("KORVEN_SOAK_SEED", 20261220);
  o.weeks = 20;
  const SoakReport r = soak(o);
  EXPECT_EQ(r.weeks, 20);
}

TEST(ReliabilitySoak, ShortRunsForOneToFourPlayers) {
  for (int players = 1; players <= 4; ++players) {
    SoakOptions o;
    o.seed = envNumber("KORVEN_SOAK_SEED", 1000) + static_cast<std::uint64_t>(players);
    o.players = players;
    o.weeks = 5;
    EXPECT_EQ(soak(o).weeks, 5);
  }
}

// Programs stopped at random keys, as by Ctrl+C, and KORVEN1 started again:
// every stopped race entry and race day is taken up where its last save left
// it (or, after the title of a stopped race day, given up for a new game),
// and no race is taken up that was not stopped.
TEST(ReliabilitySoak, StoppedProgramsAreTakenUpAgain) {
  SoakOptions o;
  o.seed = envNumber("KORVEN_SOAK_SEED", 1717);
  o.players = 2;
  o.weeks = 40;
  o.interruptPerMille = 400;
  const SoakReport r = soak(o);
  EXPECT_EQ(r.weeks, 40);
  std::printf("%d runs stopped, %d races taken up again\n", r.interruptions, r.resumed);
  EXPECT_GE(r.resumed, 5);
}

// The English edition through the whole ring, from the new game dialog on;
// then German and English taking turns program by program, with stops, so
// that each edition reads what the other saved, a race under way included.
TEST(ReliabilitySoak, InEnglishAndTakingTurnsWithTheGermanEdition) {
  SoakOptions english;
  english.seed = envNumber("KORVEN_SOAK_SEED", 2323);
  english.weeks = 6;
  english.languages = {Language::English};
  EXPECT_EQ(soak(english).weeks, 6);

  SoakOptions turns;
  turns.seed = envNumber("KORVEN_SOAK_SEED", 2324);
  turns.players = 2;
  turns.weeks = 12;
  turns.interruptPerMille = 400;
  turns.languages = {Language::German, Language::English};
  const SoakReport r = soak(turns);
  EXPECT_EQ(r.weeks, 12);
  std::printf("%d runs stopped, %d races taken up again\n", r.interruptions, r.resumed);
  EXPECT_GE(r.resumed, 2);
}

// A failing seed is only worth printing when it plays the same game again.
TEST(ReliabilitySoak, TheSameSeedPlaysTheSameGame) {
  SoakOptions o;
  o.seed = 99;
  o.weeks = 4;
  ScratchFolder a, b;
  const SoakReport first = runSoak(o, a.path());
  const SoakReport second = runSoak(o, b.path());
  EXPECT_TRUE(first.failures.empty());
  EXPECT_EQ(first.keys, second.keys);
  EXPECT_EQ(first.lastScreen, second.lastScreen);
  for (const char* name : {"SPIELER.DAT", "PFERDE.DAT", "JOCKEY.DAT", "RENNEN.DAT", "WETTE.DAT"})
    EXPECT_EQ(readWholeFile(a.path() / name), readWholeFile(b.path() / name)) << name;
}

// KORVEN_SOAK_SEED, KORVEN_SOAK_WEEKS (default 1000) and KORVEN_SOAK_PLAYERS
// (0 = the monkey sets up the game; default: one run each for 1, 2, 3, 4);
// KORVEN_SOAK_DUMP names a folder for copies of the saves met on the way.
TEST(ReliabilitySoak, DISABLED_LongRun) {
  const std::uint64_t seed = envNumber("KORVEN_SOAK_SEED", static_cast<std::uint64_t>(std::time(nullptr)));
  const int weeks = static_cast<int>(envNumber("KORVEN_SOAK_WEEKS", 1000));
  const char* players = std::getenv("KORVEN_SOAK_PLAYERS");
  for (int p = 1; p <= 4; ++p) {
    SoakOptions o;
    o.seed = seed + static_cast<std::uint64_t>(p) - 1;
    o.weeks = weeks;
    o.players = players != nullptr && *players != '\0' ? std::atoi(players) : p;
    o.verbose = std::getenv("KORVEN_SOAK_VERBOSE") != nullptr;
    if (const char* dump = std::getenv("KORVEN_SOAK_DUMP")) o.dumpFolder = dump;
    EXPECT_EQ(soak(o).weeks, weeks);
    if (players != nullptr && *players != '\0') break;
  }
}

}  // namespace
}  // namespace korven::testing
