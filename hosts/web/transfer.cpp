#include "hosts/web/transfer.h"

#include <algorithm>
#include <map>
#include <optional>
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
  std::map<std::string, const UploadedFile*> found;
  for (const UploadedFile& f : files) {
    const std::string name = upper(f.name);
    if (kindOf(name) == nullptr) return "Die Datei " + f.name + " gehört nicht zu einem Spielstand.";
    if (!found.emplace(name, &f).second) return name + " ist doppelt dabei.";
  }
  for (const SaveFileKind& k : saveFiles) {
    const auto f = found.find(k.name);
    if (f == found.end()) {
      if (k.needed) return std::string("Es fehlt ") + k.name + ".";
      continue;
    }
    const std::string& b = f->second->bytes;
    if (k.length == 0 ? !oneShortLine(b) : b.size() != k.length)
      return std::string(k.name) + (k.length == 0 ? " ist keine Zeile eines Spielstands." : " hat nicht die Länge eines Spielstands.");
  }
  if (found.count(raceFileName) != found.count(fieldCountFileName))
    return std::string(raceFileName) + " und " + fieldCountFileName + " gehören zusammen.";
  if (!holdsAGame(found.at(playerFileName)->bytes)) return std::string(playerFileName) + " enthält kein Spiel.";
  for (UploadedFile& f : files) f.name = upper(f.name);
  return "";
}

std::string wholeSave(const fs::path& folder) {
  recoverInterruptedSave(folder);
  std::error_code ec;
  std::vector<fs::path> others;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (kindOf(entry.path().filename().string()) == nullptr) others.push_back(entry.path());
  for (const fs::path& p : others) fs::remove_all(p, ec);
  if (!fs::exists(folder / playerFileName, ec)) return "Es ist noch kein Spiel gespeichert.";
  return "";
}

}  // namespace korven::web
