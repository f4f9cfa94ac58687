// A folder as a crash or a stranger may leave it: the three game files,
// the commit marker and the temporary files of an unfinished save, and the
// record of the next program with its temporary, each with arbitrary bytes
// or missing. loadGameState recovers and reads it; the record is followed
// only when it fits.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "common/datafiles.h"
#include "common/ring.h"
#include "fuzz/fuzz_support.h"

using namespace korven;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Program programs[] = {Program::Management, Program::RaceEntry, Program::RaceDay};
  const Program reader = programs[data[0] % 3];
  const char* const names[] = {"SPIELER.DAT",     "PFERDE.DAT",     "JOCKEY.DAT",     "SPEICHER.MRK",
                               "SPIELER.DAT.NEU", "PFERDE.DAT.NEU", "JOCKEY.DAT.NEU", "SPEICHER.MRK.NEU",
                               "ABLAUF.DAT",      "ABLAUF.DAT.NEU"};
  const auto parts = fuzz::splitParts({reinterpret_cast<const char*>(data) + 1, size - 1}, 10);
  const fs::path& folder = fuzz::scratchFolder();
  for (size_t i = 0; i < parts.size(); ++i) {
    std::ofstream out(folder / names[i], std::ios::binary);
    out << parts[i];
  }

  // Whatever the record holds, asking for it never crashes, and a race
  // program is named only when the record fits.
  const auto due = dueProgram(folder);
  const auto race = interruptedRaceProgram(folder);
  fuzz::check(!race || race == due, "a race program is due that the record does not name");

  const GameState state = loadGameState(reader, folder);
  fuzz::checkGame(state);

  // Nothing of the unfinished save is left, and what was loaded is what
  // the folder now holds.
  for (const auto& e : fs::directory_iterator(folder)) fuzz::check(e.path().extension() == ".DAT", "leftover after loading");
  GameFiles files;
  files.players = readWholeFile(folder / playerFileName);
  files.horses = readWholeFile(folder / horseFileName);
  files.jockeys = readWholeFile(folder / jockeyFileName);
  fuzz::check(decodeGameFiles(files, reader) == state, "loaded game differs from the files");

  // Saving it again works and reads back as a whole game, and the record
  // then names the program it was saved for.
  fuzz::check(saveGameState(state, reader, folder), "saving a loaded game failed");
  fuzz::checkGame(loadGameState(reader, folder));
  fuzz::check(saveForHandOver(state, reader, NextProgram::Management, folder), "saving for a hand-over failed");
  fuzz::check(dueProgram(folder) == NextProgram::Management, "the record of the save is not followed");
  return 0;
}
