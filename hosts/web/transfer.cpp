#include "hosts/web/transfer.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/racefiles.h"

namespace korven::web {

namespace fs = std::filesystem;

namespace {

// The files of a save: the three game files always, the race files
// together or not at all, and the record of the program that comes next,
// which is one short line.
struct SaveFileKind {
  const char* name;
  size_t length;  // 0: the record, a line
  bool needed;
};
const SaveFileKind saveFiles[] = {
    {playerFileName, static_cast<size_t>(headerRecordLength + maxPlayers * playerRecordLength), true},
    {horseFileName, static_cast<size_t>(maxPlayers * horsesPerPlayer * horseRecordLength), true},
    {jockeyFileName, static_cast<size_t>(maxPlayers * jockeysPerPlayer * jockeyRecordLength), true},
    {raceFileName, static_cast<size_t>(raceEntrySlots * raceEntryRecordLength), false},
    {fieldCountFileName, static_cast<size_t>(fieldCountRecordLength), false},
    {dueRecordFileName, 0, false},
};
constexpr size_t longestLine = 80;

std::string upper(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

const SaveFileKind* kindOf(const std::string& name) {
  for (const SaveFileKind& k : saveFiles)
    if (name == k.name) return &k;
  return nullptr;
}

// One line of plain text, a line end from another system included.
bool oneShortLine(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > longestLine) return false;
  if (bytes.back() == '\n') bytes.remove_suffix(1);
  if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
  return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// The number of players as the header holds it: a game has one to four.
bool holdsAGame(std::string_view players) {
  const float count = parseNumber(std::string(players.substr(4, 2)));
  return count >= 1 && count <= maxPlayers && count == static_cast<float>(static_cast<int>(count));
}

}  // namespace

std::string uploadRefusal(std::vector<UploadedFile>& files) {
  // The upload's file of each kind of save file.
  const UploadedFile* found[std::size(saveFiles)] = {};
  for (const UploadedFile& f : files) {
    const std::string name = upper(f.name);
    const SaveFileKind* k = kindOf(name);
    if (k == nullptr) return "Die Datei " + f.name + " gehört nicht zu einem Spielstand.";
    const UploadedFile*& slot = found[static_cast<size_t>(k - saveFiles)];
    if (slot != nullptr) return name + " ist doppelt dabei.";
    slot = &f;
  }
  auto fileOf = [&](const char* name) { return found[static_cast<size_t>(kindOf(name) - saveFiles)]; };
  for (const SaveFileKind& k : saveFiles) {
    const UploadedFile* f = found[static_cast<size_t>(&k - saveFiles)];
    if (f == nullptr) {
      if (k.needed) return std::string("Es fehlt ") + k.name + ".";
      continue;
    }
    const std::string& b = f->bytes;
    if (k.length == 0 ? !oneShortLine(b) : b.size() != k.length)
      return std::string(k.name) + (k.length == 0 ? " ist keine Zeile eines Spielstands." : " hat nicht die Länge eines Spielstands.");
  }
  if ((fileOf(raceFileName) == nullptr) != (fileOf(fieldCountFileName) == nullptr))
    return std::string(raceFileName) + " und " + fieldCountFileName + " gehören zusammen.";
  if (!holdsAGame(fileOf(playerFileName)->bytes)) return std::string(playerFileName) + " enthält kein Spiel.";
  for (UploadedFile& f : files) f.name = upper(f.name);
  return "";
}

std::string wholeSave(const fs::path& folder) {
  recoverInterruptedSave(folder);
  // Straight through the folder: the page's module stays smaller without
  // the library's folder walk.
  std::vector<std::string> others;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != ".." && kindOf(name) == nullptr) others.push_back(name);
    }
    ::closedir(dir);
  }
  for (const std::string& name : others) ::unlink((folder / name).c_str());
  if (::access((folder / playerFileName).c_str(), F_OK) != 0) return "Es ist noch kein Spiel gespeichert.";
  return "";
}

}  // namespace korven::web
