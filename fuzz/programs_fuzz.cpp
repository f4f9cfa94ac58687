// One of the three programs run on data files made of arbitrary bytes,
// with a seeded stream of keys, until it hands over or has taken its keys:
// whatever the files hold, no program may crash or hang on them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "common/datafiles.h"
#include "common/memory_console.h"
#include "common/racefiles.h"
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
  ProgramEnv env{console, random, folder};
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
