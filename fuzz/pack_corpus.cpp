// Turns saved games into fuzz inputs: pack_corpus OUTDIR FOLDER... reads
// the game and race files of each folder (a real save, e.g. from a played
// game or a soak run) and writes one input per target into
// OUTDIR/<target>/ (FOLDER:R names the reading program, see below). With
// "--new-game" as a folder it uses the save of a fresh two-player game in
// each program's flavour.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "common/screen.h"
#include "fuzz/fuzz_support.h"

using namespace korven;
namespace fs = std::filesystem;

namespace {

std::size_t hashOf(const std::string& s) { return std::hash<std::string>{}(s); }

void put(const fs::path& out, const std::string& target, const std::string& bytes) {
  fs::create_directories(out / target);
  char name[32];
  std::snprintf(name, sizeof name, "save-%016zx", hashOf(bytes));
  std::ofstream(out / target / name, std::ios::binary) << bytes;
}

void pack(const fs::path& out, const fs::path& folder, int programByte) {
  const std::string sep(fuzz::separator);
  const std::string players = readWholeFile(folder / playerFileName);
  const std::string horses = readWholeFile(folder / horseFileName);
  const std::string jockeys = readWholeFile(folder / jockeyFileName);
  const std::string game = players + sep + horses + sep + jockeys;
  put(out, "game_files", std::string(1, static_cast<char>(programByte)) + game);
  put(out, "load_game", std::string(1, static_cast<char>(programByte)) + game);
  const std::string race = readWholeFile(folder / raceFileName);
  const std::string count = readWholeFile(folder / fieldCountFileName);
  if (!race.empty()) put(out, "race_files", race + sep + count);
  // The program that reads this save runs on it, with keys from seed 1.
  const std::string seed("\x01\0\0\0\0\0\0\0", 8);
  put(out, "programs", std::string(1, static_cast<char>(programByte % 3)) + seed + game + sep + race + sep + count);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pack_corpus OUTDIR FOLDER... | --new-game\n");
    return 2;
  }
  const fs::path out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg != "--new-game") {
      // FOLDER:R reads the save as program R would (0 stable week, 1 race
      // entry, 2 race day; the default), written back by the same program.
      const size_t colon = arg.rfind(':');
      const bool withReader = colon != std::string::npos && colon + 2 == arg.size() && arg[colon + 1] >= '0' && arg[colon + 1] <= '2';
      const int reader = withReader ? arg[colon + 1] - '0' : 2;
      pack(out, withReader ? arg.substr(0, colon) : arg, reader * 4);
      continue;
    }
    GameState s;
    std::array<NewPlayer, maxPlayers> names{};
    names[0] = {padName("ANNA"), padName("BLITZ")};
    names[1] = {padName("J\x94RG \xE1"), padName("DONNERWETTER")};
    startNewGame(s, names, 2);
    s.startRule = StartRule::Favourites;
    s.advanceByChance = AdvanceRule::ByChance;
    s.prizeUnits = 45;
    s.player(2).cash = -2500.25f;
    const Program writers[] = {Program::Management, Program::RaceEntry, Program::RaceDay};
    for (int w = 0; w < 3; ++w) {
      const fs::path folder = fs::temp_directory_path() / ("korven-pack-" + std::to_string(w));
      fs::create_directories(folder);
      saveGameState(s, writers[w], folder);
      RaceField field{};
      for (int k = 1; k <= 6; ++k) {
        RaceEntry& e = field[static_cast<size_t>(k)];
        e.name = padName(k == 1 ? "BLITZ" : "GOOD BOY " + std::to_string(k));
        e.controlMark = k == 1 ? e.name : computerMark;
        e.value = 10.0f * static_cast<float>(k);
        e.trueForm = 5;
        e.strength = 50;
        e.condition = 25;
        e.jockeyValue = 10;
        e.entryLetter = k == 1 ? "A" : "X";
        e.jockeyTrueForm = 5;
        e.present = 1;
      }
      writeRaceFiles(field, {1, 5}, folder);
      pack(out, folder, w * 4);  // reader w, writer w
      fs::remove_all(folder);
    }
  }
  return 0;
}
