// The save folder as every host takes it at its start: one copy of the game
// per folder, and a folder that is tried before anything is played; and the
// words for what went wrong with it, in the players' language, for the
// screens and for the messages a host gives after the game.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "common/console.h"
#include "common/language.h"

namespace korven {

// --- one copy per folder

enum class FolderLock {
  Taken,      // this process holds the lock now, first of its ring
  Inherited,  // the program before it in the ring holds it and handed it on
  InUse,      // another copy of the game plays in this folder
  Unlocked,   // the folder cannot be locked here (a network file system): play on without
};

// An exclusive advisory lock on the folder itself (flock on a descriptor of
// the folder, so no file is left in it). The descriptor stays open and is
// handed on when the program replaces itself with the next of the ring; the
// kernel releases the lock when the last program of the ring ends, also
// when it is killed. Touches no file.
FolderLock lockSaveFolder(const std::filesystem::path& folder);

// --- the folder tried before play

// Creates, writes, syncs, renames and removes a file in the folder, as a
// save does; the errno of the step that failed, 0 when all went through.
// Leaves nothing behind.
int probeSaveFolder(const std::filesystem::path& folder);

// --- what went wrong, in German or English

// The cause of a failed step of a save (code page 437): "keine
// Schreibrechte", "kein Platz mehr frei", "den Ordner gibt es nicht" and so
// on; 0 is a store that refused the save.
std::string saveErrorCause(int error, Language language = Language::German);

// The folder's whole path, cut at the front to at most width characters.
std::string folderText(const std::filesystem::path& folder, size_t width);

// A failed save's screen names its folder ("Ordner: ", the path cut to
// folderWidth) and the cause ("Grund:  ") on two lines from (row, column),
// in the colours set and the console's language.
void printFolderAndCause(Console& con, int row, int column, const std::filesystem::path& folder,
                         size_t folderWidth, int error);

// The messages a host gives before or after the game (UTF-8), one line
// each, the last one saying how to go on.
std::string folderUnusableMessage(const std::filesystem::path& folder, int error,
                                  Language language = Language::German);
std::string folderInUseMessage(const std::filesystem::path& folder, Language language = Language::German);
std::string saveAbandonedMessage(const std::filesystem::path& folder, int error,
                                 Language language = Language::German);

// The players gave up a save that failed: the program ends without it. The
// host tells them that the last whole save stays (saveAbandonedMessage in
// their language; what() says it in German) and ends with a status that
// says so; an in-process ring goes on as after the end of the game.
struct SaveAbandoned : std::runtime_error {
  SaveAbandoned(const std::filesystem::path& folder, int error);
  std::filesystem::path folder;
  int error;
};

// What every host does before anything is shown or touched: takes the
// folder's lock and, as the first program of its ring, tries the folder.
// 0, or the exit status to end with, with the message for the player
// (UTF-8, in the language given) in message.
int claimSaveFolder(const std::filesystem::path& folder, std::string& message,
                    Language language = Language::German);

// Exit statuses of a program that ends for its folder.
constexpr int folderUnusableStatus = 4;  // the folder takes no save, or a failed save was given up
constexpr int folderInUseStatus = 5;     // another copy plays in the folder

}  // namespace korven
