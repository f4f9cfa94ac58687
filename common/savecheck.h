// The check of a saved game before it is played: which of its files the
// game could never have written, and why. It looks only at the files'
// bytes, as a folder or an upload holds them, so every host checks a save
// the same way.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/language.h"

namespace korven {

// The files of a save by name: the five data files and the game's record
// ABLAUF.DAT. A missing file is not in the map.
using SaveFiles = std::map<std::string, std::string>;
extern const std::array<const char*, 6> saveFileNames;

struct SaveProblem {
  std::string file;    // "PFERDE.DAT"
  std::string reason;  // code page 437, in the language asked for, one line of at most 60 characters
  bool operator==(const SaveProblem&) const = default;
};

// At most one problem per file, the first one found, in the order of
// saveFileNames. Nothing for a folder without a game (none of the three
// game files there) and for every save the game itself writes. The record
// ABLAUF.DAT is not judged here: one that does not fit its files is passed
// over by the ring.
std::vector<SaveProblem> checkSavedGame(const SaveFiles& files, Language language = Language::German);

// The files of saveFileNames that the folder holds.
SaveFiles readSaveFiles(const std::filesystem::path& folder);

}  // namespace korven
