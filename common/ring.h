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

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/program.h"
#include "common/racefiles.h"
#include "common/resumepoint.h"

namespace korven {

// Every save is a checkpoint: its record also holds a fresh seed, which the
// program's random source is given once the save is done, so that a new
// start that takes the game up from the save (takeUpSavedGame) draws what
// the run after the save drew. The journal of keys (common/journal.h) is
// emptied in the same commit.

// A program's save before it hands over: the three game files as that
// program writes them and the record of the program that comes next, in one
// all-or-nothing commit.
SaveResult saveForHandOver(const GameState& state, Program writer, NextProgram next, SaveStore& store);
// The race entry's save: the game files, the race field for the race day,
// and the record that the race day is due, all in the same commit.
SaveResult saveForHandOver(const GameState& state, const RaceField& field, const FieldCount& count, SaveStore& store);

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
SaveResult saveProgress(const GameState& state, Program writer, ContinueFlag flag, NextProgram due,
                        const RecordLines& lines, SaveStore& store);
// A save of the record alone; the files it covers stay as they are.
SaveResult saveRecord(NextProgram due, const RecordLines& lines, SaveStore& store);
// The same with the point the program is to take up (common/resumepoint.h).
SaveResult saveProgress(const GameState& state, Program writer, ContinueFlag flag, NextProgram due,
                        const ResumePoint& point, SaveStore& store);
SaveResult saveRecord(NextProgram due, const ResumePoint& point, SaveStore& store);

struct DueRecord {
  NextProgram program;
  RecordLines lines;
  // The seed the save gave the random source; none in a record of an older
  // version of the game.
  std::optional<std::uint64_t> seed;
  std::string fingerprint;
};
// The record with its lines, when it is whole and fits the files.
std::optional<DueRecord> dueRecord(SaveStore& store);
// The lines of the record when it names this program, has lines and fits
// the files; a record without lines is passed over without reading them.
std::optional<RecordLines> dueLines(NextProgram program, SaveStore& store);
// The point the record says this program is to take up, when it has one
// this game can have reached.
std::optional<ResumePoint> resumePoint(NextProgram program, SaveStore& store, const ResumeLimits& limits);

// The program the last save handed over to, when its record is whole and the
// files that program reads are still those the save left. Nothing for no
// record, a damaged one, or one that does not fit the files (a save copied
// in from elsewhere, files written by something else). Recovers an
// interrupted save first, as every load does.
std::optional<NextProgram> dueProgram(SaveStore& store);

// The race entry or the race day, when the record says one of them is due
// and fits the files: that program was stopped before it could save.
// Reads the game files only when the record names one of the two.
std::optional<NextProgram> interruptedRaceProgram(SaveStore& store);

// The program takes up the game where the last save left it: its random
// source gets the save's seed, and the keys of the journal that belongs to
// the save are played again before the players go on (a journal of another
// save is put aside). From here on every key is journalled. True when the
// screen of a save in the middle of the program's run stands again, as it
// stood when the program went on from the save.
bool takeUpSavedGame(ProgramEnv& env);

// The same on a folder of the disk, for tools and tests.
SaveResult saveForHandOver(const GameState& state, Program writer, NextProgram next,
                           const std::filesystem::path& folder);
SaveResult saveForHandOver(const GameState& state, const RaceField& field, const FieldCount& count,
                           const std::filesystem::path& folder);
SaveResult saveProgress(const GameState& state, Program writer, ContinueFlag flag, NextProgram due,
                        const RecordLines& lines, const std::filesystem::path& folder);
SaveResult saveRecord(NextProgram due, const RecordLines& lines, const std::filesystem::path& folder);
std::optional<DueRecord> dueRecord(const std::filesystem::path& folder);
std::optional<RecordLines> dueLines(NextProgram program, const std::filesystem::path& folder);
std::optional<NextProgram> dueProgram(const std::filesystem::path& folder);
std::optional<NextProgram> interruptedRaceProgram(const std::filesystem::path& folder);

}  // namespace korven
