// SPIELER.DAT, PFERDE.DAT and JOCKEY.DAT: the hand-over between the
// programs and the saved game, in fixed-length records.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/gamestate.h"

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

// Saves the three files so that they change together or not at all: all
// three are written to temporary files and flushed, a commit marker is
// written and made durable (the commit point), the three are renamed into
// place, then the marker goes. Returns false, and leaves the old saved game,
// when anything before the commit point fails; what fails after it is
// finished by the next load, so the save counts as done.
bool saveGameState(const GameState& state, Program writer, const std::filesystem::path& folder);

// Finishes a save that was interrupted after its commit marker, or throws
// away the remains of one that was interrupted before it. Every program
// calls this before it loads.
void recoverInterruptedSave(const std::filesystem::path& folder);

// Recovers, then reads the three files; missing files or records read as
// empty (numbers 0, no names, flag not "N").
GameState loadGameState(Program reader, const std::filesystem::path& folder);

// Writes a whole file and flushes it to the disk: 0, or the errno of the
// step that failed.
int writeFileDurably(const std::filesystem::path& path, std::string_view bytes);
// Flushes a folder's names (a rename, a removal) to the disk: 0, or the
// errno.
int syncFolderDurably(const std::filesystem::path& folder);

// Reads a whole file, "" when it is missing.
std::string readWholeFile(const std::filesystem::path& path);

// Writes files to temporaries, flushes them, commits them with a marker and
// renames them into place in the given order, with the same commit point as
// saveGameState. The hook lets tests stop a save at each step.
struct FileToWrite {
  std::string name;
  std::string bytes;
};
bool commitFiles(const std::filesystem::path& folder, const std::vector<FileToWrite>& files);

// For tests of interrupted saves: called before each step of commitFiles
// with the step's number; returning false stops the save right there, as if
// the program had been killed.
void setSaveStepHook(bool (*hook)(int step));

// For hosts whose folder lives in memory: called after each sync of a
// save's folder, when the files must be made durable; returning false
// makes that sync fail, and so the save when it is the sync of the commit.
void setFolderSyncHook(bool (*hook)(const std::filesystem::path& folder));

// Why the last failed save of this process failed: the errno of its step
// (ENOSPC, EACCES, ...), 0 when a folder sync hook refused it.
int lastSaveError();

// For tests where no full disk can be had: every write of a save (and of
// writeFileDurably) fails with this errno from now on (0 ends it).
void injectWriteError(int error);

}  // namespace korven
