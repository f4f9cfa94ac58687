// The race day on a field whose every number is an extreme: the most
// negative and the largest values a race file holds, small values and
// fractions, in every race field of every starter and in the owners'
// horses. The bytes choose the values, so every field meets each extreme;
// the race, the result, the settlement and the end question are played
// with a seeded stream of keys and draws. No sum may leave the range of
// int, and no program may crash or hang.
//
// Layout: eight bytes of seed; one byte of rules (starters 6..8, start
// rule, advance rule, one or two players); then one byte per number, nine
// race fields for each of eight starters, then four numbers of each
// owner's horse. A byte picks one of the extremes; missing bytes pick the
// first.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "common/screen.h"
#include "fuzz/fuzz_support.h"
#include "hosts/memory/memory_console.h"
#include "raceday/raceday.h"
#include "support/soak.h"

using namespace korven;

namespace {

constexpr float extremes[] = {-99999, 99999, -9999, 9999, -100, -1, 0, 1, 9, 10, 99, 100, 0.5f, -0.5f};

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  float extreme() { return extremes[next() % std::size(extremes)]; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  std::uint64_t seed = 0;
  for (int i = 0; i < 8; ++i) seed = seed << 8 | bytes.next();
  const std::uint8_t rules = bytes.next();
  const int starters = 6 + rules % 3;
  const int players = 1 + (rules / 12) % 2;

  GameState state;
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("EIGENES PFERD 1")},
                                           {padName("BERND"), padName("EIGENES PFERD 2")}}};
  startNewGame(state, names, players);
  state.startRule = (rules / 3) % 2 == 0 ? StartRule::Favourites : StartRule::Outsiders;
  state.advanceByChance = (rules / 6) % 2 == 0 ? AdvanceRule::ByChance : AdvanceRule::ByValue;
  state.prizeUnits = 100;

  RaceField field{};
  for (int k = 1; k <= starters; ++k) {
    RaceEntry& e = field[static_cast<std::size_t>(k)];
    const bool owned = k <= players;
    e.name = owned ? state.horse(k, 1).name : padName("PFERD " + std::to_string(k));
    e.controlMark = owned ? e.name : padName(computerMark);
    e.entryLetter = owned ? std::string(1, static_cast<char>('A' + k - 1)) : "X";
    for (float* f : {&e.value, &e.trueForm, &e.strength, &e.condition, &e.startSkill, &e.sprintSkill,
                     &e.endSpurtSkill, &e.jockeyValue, &e.jockeyTrueForm})
      *f = bytes.extreme();
    e.present = 1;
  }
  for (int k = starters + 1; k <= 8; ++k)
    for (int f = 0; f < 9; ++f) bytes.next();
  for (int p = 1; p <= players; ++p) {
    Horse& h = state.horse(p, 1);
    h.value = field[static_cast<std::size_t>(p)].value;
    h.trueForm = field[static_cast<std::size_t>(p)].trueForm;
    for (float* f : {&h.strength, &h.health, &h.racesRun, &h.condition}) *f = bytes.extreme();
    state.jockey(p, 1).rideEntry = p;
  }

  // Written and read as the race entry and the race day do: the fields
  // hold what a file can carry.
  const auto& folder = fuzz::scratchFolder();
  const FieldCount count{players, starters - players};
  if (!saveGameState(state, Program::RaceEntry, folder) || !writeRaceFiles(field, count, folder)) fuzz::fail("save");

  MemoryConsole console;
  testing::soak_detail::Monkey monkey(seed);
  console.setKeySource([&] { return monkey.next(); });
  console.setKeyLimit(20000);
  GameRandom random(seed);
  ProgramEnv env{console, random, folder};
  try {
    runRaceDay(env);
  } catch (const KeyScriptExhausted&) {
    // Out of keys on some screen: fine, the program was still playing.
  }
  return 0;
}
