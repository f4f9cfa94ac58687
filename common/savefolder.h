// The save folder as every host takes it at its start: one copy of the game
// per folder, and a folder that is tried before anything is played; and the
// words for what went wrong with it, in the players' language, for the
// screens and for the messages a host gives after the game.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "common/console.h"
#include "common/language.h"
#include "common/savestore.h"

namespace korven {

// --- what went wrong, in German or English

// The cause of a failed step of a save (code page 437): "keine
// Schreibrechte", "kein Platz mehr frei", "den Ordner gibt es nicht" and so
// on; storageRefused is a store that refused the save.
std::string saveErrorCause(int error, Language language = Language::German);

// The folder's whole path, cut at the front to at most width characters.
std::string folderText(const std::filesystem::path& folder, size_t width);

// A failed save's screen names its folder ("Ordner: ", the path cut to
// folderWidth) and the cause ("Grund:  ") on two lines from (row, column),
// in the colours set and the console's language; a file of a committed save
// that could not be put in place adds it on a third line ("Datei:  ").
void printFolderAndCause(Console& con, int row, int column, const std::filesystem::path& folder,
                         size_t folderWidth, const SaveResult& result);

// Every save that fails, in every program, asks the same: the folder and the
// cause, and whether to try again (J, Y in English) or to end the game (N)
// with the last whole save. Returns for another try; throws SaveAbandoned
// for the end. The keys of this question are not the game's: they are not
// journalled. The screen is the question's afterwards.
void askAfterFailedSave(Console& con, const std::filesystem::path& folder, const SaveResult& result);

// A save made until it is done, with the question after every attempt
// that failed; afterQuestion (when given) draws again what the question
// covered, before the next attempt.
void saveAsking(Console& con, const std::filesystem::path& folder, const std::function<SaveResult()>& save,
                const std::function<void()>& afterQuestion = {});

// The messages a host gives before or after the game (UTF-8), one line
// each, the last one saying how to go on.
std::string folderUnusableMessage(const std::filesystem::path& folder, int error,
                                  Language language = Language::German);
std::string folderInUseMessage(const std::filesystem::path& folder, Language language = Language::German);
std::string saveAbandonedMessage(const std::filesystem::path& folder, const SaveResult& result,
                                 Language language = Language::German);
// A committed save that a start cannot finish: which file and why, and that
// nothing is played until the cause is gone.
std::string saveUnfinishedMessage(const std::filesystem::path& folder, const SaveResult& result,
                                  Language language = Language::German);

// The players gave up a save that failed: the program ends without it. The
// host tells them that the last whole save stays (saveAbandonedMessage in
// their language; what() says it in German) and ends with a status that
// says so; an in-process ring goes on as after the end of the game.
struct SaveAbandoned : std::runtime_error {
  SaveAbandoned(const std::filesystem::path& folder, SaveResult result);
  std::filesystem::path folder;
  SaveResult result;
};

// What every host does before anything is shown or touched: takes the
// folder's lock and, as the first program of its ring, tries the folder and
// finishes a save that was interrupted after its commit. 0, or the exit
// status to end with, with the message for the player (UTF-8, in the
// language given) in message.
int claimSaveFolder(SaveStore& store, std::string& message, Language language = Language::German);

// Exit statuses of a program that ends for its folder.
constexpr int folderUnusableStatus = 4;  // the folder takes no save, a failed save was given up or cannot be finished
constexpr int folderInUseStatus = 5;     // another copy plays in the folder

}  // namespace korven
