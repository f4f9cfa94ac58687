// A save moving in or out of the page: the check of an upload and the
// whole save made from the files the browser has stored. Plain C++ on a
// folder, so that the page needs to know nothing of the save's files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/language.h"

namespace korven::web {

struct UploadedFile {
  std::string name;  // as it came, without a folder
  std::string bytes;
};

// Why the files of an upload are no save of this game, for the player in
// UTF-8 and in the language asked for; "" when they are one, and then each
// file bears its own name, as the game opens it.
std::string uploadRefusal(std::vector<UploadedFile>& files, Language language = Language::German);

// Why an upload's file of this name (without a folder) and size can be no
// part of a save, told before any of it is read or unpacked: not one of
// the game's files, or larger than the game ever writes it. "" when it may
// be one; the whole check follows once the files are there.
std::string entryRefusal(const std::string& name, double size, Language language = Language::German);

// Turns the stored files in `folder` into the save as the game would read
// it at a start: an interrupted save finished or dropped, anything else
// removed. Why there is nothing to give, in the language asked for, or "".
std::string wholeSave(const std::filesystem::path& folder, Language language = Language::German);

}  // namespace korven::web
