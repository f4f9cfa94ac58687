// The three game files from arbitrary bytes, as each program reads them,
// and written back as each program writes them.
#include <cstddef>
#include <cstdint>

#include "common/datafiles.h"
#include "fuzz/fuzz_support.h"

using namespace korven;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Program programs[] = {Program::Management, Program::RaceEntry, Program::RaceDay};
  const Program reader = programs[data[0] % 3];
  const Program writer = programs[(data[0] / 3) % 3];
  const auto parts = fuzz::splitParts({reinterpret_cast<const char*>(data) + 1, size - 1}, 3);
  GameFiles files;
  files.players = parts[0];
  if (parts.size() > 1) files.horses = parts[1];
  if (parts.size() > 2) files.jockeys = parts[2];

  const GameState state = decodeGameFiles(files, reader);
  fuzz::checkGame(state);

  // Whatever was read is written as whole records of the right lengths,
  // and a second round changes nothing more: values that did not fit their
  // field were held once, at the first save.
  const GameFiles once = encodeGameFiles(state, writer);
  fuzz::check(once.players.size() == 5u * playerRecordLength, "SPIELER.DAT length");
  fuzz::check(once.horses.size() == 40u * horseRecordLength, "PFERDE.DAT length");
  fuzz::check(once.jockeys.size() == 12u * jockeyRecordLength, "JOCKEY.DAT length");
  const GameState again = decodeGameFiles(once, reader);
  fuzz::checkGame(again);
  const GameFiles twice = encodeGameFiles(again, writer);
  fuzz::check(twice.players == once.players && twice.horses == once.horses && twice.jockeys == once.jockeys,
              "a second save of a loaded game writes other bytes");
  return 0;
}
