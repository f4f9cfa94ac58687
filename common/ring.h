// Where the ring stands. Every save before a hand-over also records which
// program comes next, in one line of the game's own beside the five files
// (dueRecordFileName): that program's file name ("ENDE" when the players
// stopped) and a fingerprint of the files it reads, as the save left them.
// So a race entry or race day that was stopped (Ctrl+C, a crash, a closed
// window) is taken up again instead of being passed over. The five files
// stay exactly as the programs have always written them.
//
// A save in the middle of a program's run adds lines after the first: what
// the program that is due takes up beyond the files (the stable week's day
// and player, a race's settled outcome). The fingerprint covers them too.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/program.h"
#include "common/racefiles.h"

namespace korven {

// A program's save before it hands over: the three game files as that
// program writes them and the record of the program that comes next, in one
// all-or-nothing commit. False (with the old save and its record left in
// place) when anything fails.
bool saveForHandOver(const GameState& state, Program writer, NextProgram next, const std::filesystem::path& folder);
// The race entry's save: the game files, the race field for the race day,
// and the record that the race day is due, all in the same commit.
bool saveForHandOver(const GameState& state, const RaceField& field, const FieldCount& count,
                     const std::filesystem::path& folder);

// Lines of the record after its first one: plain text (blank to "~"), each
// without its line end.
using RecordLines = std::vector<std::string>;
// The longest record a save writes or a load takes.
constexpr size_t recordLimit = 4096;
// The words of a line of the record, split at blanks.
std::vector<std::string> wordsOf(const std::string& line);

// A save in the middle of a program's run: the game files as the writer
// writes them, but with the given flag, and the record that the program
// due at a new start is to take up the lines. One commit, as above.
bool saveProgress(const GameState& state, Program writer, ContinueFlag flag, NextProgram due,
                  const RecordLines& lines, const std::filesystem::path& folder);
// A save of the record alone; the files it covers stay as they are.
bool saveRecord(NextProgram due, const RecordLines& lines, const std::filesystem::path& folder);

struct DueRecord {
  NextProgram program;
  RecordLines lines;
};
// The record with its lines, when it is whole and fits the files.
std::optional<DueRecord> dueRecord(const std::filesystem::path& folder);
// The lines of the record when it names this program, has lines and fits
// the files; a record without lines is passed over without reading them.
std::optional<RecordLines> dueLines(NextProgram program, const std::filesystem::path& folder);

// The program the last save handed over to, when its record is whole and the
// files that program reads are still those the save left. Nothing for no
// record, a damaged one, or one that does not fit the files (a save copied
// in from elsewhere, files written by something else). Recovers an
// interrupted save first, as every load does.
std::optional<NextProgram> dueProgram(const std::filesystem::path& folder);

// The race entry or the race day, when the record says one of them is due
// and fits the files: that program was stopped before it could save.
// Reads the game files only when the record names one of the two.
std::optional<NextProgram> interruptedRaceProgram(const std::filesystem::path& folder);

}  // namespace korven
