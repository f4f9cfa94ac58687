// One of the three programs run on data files made of arbitrary bytes,
// with a seeded stream of keys, until it hands over or has taken its keys:
// whatever the files hold, no program may crash or hang on them.
//
// The first byte chooses the program (its remainder by 3); for the stable
// week an odd quotient leads the first player into the auction's
// VERSTEIGERN before the seeded keys and draws take over. Eight bytes of
// seed follow, then the five files.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "common/datafiles.h"
#include "hosts/memory/memory_console.h"
#include "common/racefiles.h"
#include "fuzz/auction_route.h"
#include "fuzz/fuzz_support.h"
#include "management/management.h"
#include "raceday/raceday.h"
#include "raceentry/raceentry.h"
#include "support/soak.h"

using namespace korven;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  std::uint64_t seed = 0;
  std::memcpy(&seed, data + 1, sizeof seed);
  const char* const names[] = {playerFileName, horseFileName, jockeyFileName, raceFileName, fieldCountFileName};
  const auto parts = fuzz::splitParts({reinterpret_cast<const char*>(data) + 9, size - 9}, 5);
  const auto& folder = fuzz::scratchFolder();
  for (size_t i = 0; i < parts.size(); ++i) std::ofstream(folder / names[i], std::ios::binary) << parts[i];

  MemoryConsole console;
  testing::soak_detail::Monkey monkey(seed);
  console.setKeySource([&] { return monkey.next(); });
  console.setKeyLimit(1500);
  GameRandom random(seed);
  fuzz::DrawsIntoTheAuction auctionDraws(seed);
  const bool intoTheAuction = data[0] % 3 == 0 && (data[0] / 3) % 2 == 1;
  if (intoTheAuction)
    for (const std::string& key : fuzz::keysIntoTheAuction(loadGameState(Program::Management, folder))) console.key(key);
  ProgramEnv env{console, intoTheAuction ? static_cast<Random&>(auctionDraws) : random, folder};
  try {
    switch (data[0] % 3) {
      case 0: runManagement(env); break;
      case 1: runRaceEntry(env); break;
      default: runRaceDay(env); break;
    }
  } catch (const KeyScriptExhausted&) {
    // Out of keys on some screen: fine, the program was still playing.
  }
  std::string shown;
  for (const auto& row : console.screen().cells)
    for (const Cell& c : row) shown += static_cast<char>(c.ch);
  fuzz::checkShownSafely(shown);
  return 0;
}
