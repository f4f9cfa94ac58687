// SPIELER.DAT, PFERDE.DAT and JOCKEY.DAT: the hand-over between the
// programs and the saved game, in fixed-length records.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/gamestate.h"
#include "common/savestore.h"

namespace korven {

constexpr int headerRecordLength = 47;
constexpr int playerRecordLength = 47;
constexpr int horseRecordLength = 57;
constexpr int jockeyRecordLength = 13;
// Places of a horse's value in PFERDE.DAT: it holds at most 9999.
constexpr int horseValueWidth = 5;

inline constexpr const char* playerFileName = "SPIELER.DAT";
inline constexpr const char* horseFileName = "PFERDE.DAT";
inline constexpr const char* jockeyFileName = "JOCKEY.DAT";
// The game's own record of which program the last save handed over to
// (common/ring.h); saved and recovered with the other files.
inline constexpr const char* dueRecordFileName = "ABLAUF.DAT";

// Who writes or reads; the three programs differ in small ways.
enum class Program { Management, RaceEntry, RaceDay };

// The header's codes. A letter the game never writes is read as the game
// plays it, and so written back as that: another flag than "N" or a blank
// as a stop, another start rule than "F" or a blank as the outsiders',
// another advance rule than "J" or a blank as by value.
ContinueFlag decodeContinueFlag(char code);
char encodeContinueFlag(ContinueFlag flag);
StartRule decodeStartRule(char code);
char encodeStartRule(StartRule rule);
AdvanceRule decodeAdvanceRule(char code);
char encodeAdvanceRule(AdvanceRule rule);

// Record encoders and decoders, field by field.
std::string encodeHeader(const GameState& state, ContinueFlag continueFlag);
std::string encodePlayer(const Player& player);
std::string encodeHorse(const Horse& horse);
std::string encodeEmptyHorse();  // the management program's empty slot: blank name, "0" fields
std::string encodeJockey(const Jockey& jockey, bool rideEntryFromMemory);
void decodeHeader(std::string_view record, GameState& state);
Player decodePlayer(std::string_view record);
Horse decodeHorse(std::string_view record);
Jockey decodeJockey(std::string_view record, bool readRideEntry);

// The three files' whole contents as a program writes them.
struct GameFiles {
  std::string players;  // SPIELER.DAT
  std::string horses;   // PFERDE.DAT
  std::string jockeys;  // JOCKEY.DAT
};
// A save in the middle of a run writes the flag it is given instead of the
// writer's own.
GameFiles encodeGameFiles(const GameState& state, Program writer, std::optional<ContinueFlag> flag = std::nullopt);
// Reads whatever the bytes hold; short or damaged contents never crash,
// counts are held to their ranges.
GameState decodeGameFiles(const GameFiles& files, Program reader);

// Saves the three files so that they change together or not at all
// (SaveStore::commit).
SaveResult saveGameState(const GameState& state, Program writer, SaveStore& store);
// Recovers an interrupted save, then reads the three files; missing files
// or records read as empty (numbers 0, no names, flag not "N"). A save that
// cannot be finished throws SaveUnfinished: its files are not played.
GameState loadGameState(Program reader, SaveStore& store);
// The same on a folder of the disk, for tools and tests.
SaveResult saveGameState(const GameState& state, Program writer, const std::filesystem::path& folder);
GameState loadGameState(Program reader, const std::filesystem::path& folder);

// A committed save whose files could not all be put in place, met by a load.
struct SaveUnfinished : std::runtime_error {
  SaveUnfinished(const std::filesystem::path& folder, SaveResult result);
  std::filesystem::path folder;
  SaveResult result;
};

// Writes a whole file and flushes it to the disk: 0, or the errno of the
// step that failed.
int writeFileDurably(const std::filesystem::path& path, std::string_view bytes);
// Flushes a folder's names (a rename, a removal) to the disk: 0, or the
// errno.
int syncFolderDurably(const std::filesystem::path& folder);

// Reads a whole file, "" when it is missing.
std::string readWholeFile(const std::filesystem::path& path);

}  // namespace korven
