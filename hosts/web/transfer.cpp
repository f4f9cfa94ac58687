#include "hosts/web/transfer.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/gamestate.h"
#include "common/numbers.h"
#include "common/racefiles.h"
#include "common/ring.h"
#include "common/savecheck.h"
#include "common/text.h"

namespace korven::web {

namespace fs = std::filesystem;

namespace {

// The files of a save: the three game files always, the race files
// together or not at all, and the game's own record of what comes next,
// a few lines of plain text.
struct SaveFileKind {
  const char* name;
  size_t length;  // 0: the record, lines of text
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


const SaveFileKind* kindOf(const std::string& name) {
  for (const SaveFileKind& k : saveFiles)
    if (name == k.name) return &k;
  return nullptr;
}

// Plain text as the game writes its record: first the program that comes
// next and its fingerprint, then lines of what that program takes up (line
// ends from another system included). Whether it fits the other files is
// the ring's to judge at the start, as for a record in a folder.
bool recordText(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > recordLimit) return false;
  if (!std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c >= ' ' && c <= '~') || c == '\n' || c == '\r'; }))
    return false;
  std::string_view first = bytes.substr(0, bytes.find('\n'));
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  const size_t blank = first.find(' ');
  if (blank == 0 || blank == std::string_view::npos) return false;
  const std::string_view fingerprint = first.substr(blank + 1);
  return fingerprint.size() == 16 &&
         std::all_of(fingerprint.begin(), fingerprint.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The number of players as the header holds it: a game has one to four.
bool holdsAGame(std::string_view players) {
  const float count = parseNumber(std::string(players.substr(4, 2)));
  return count >= 1 && count <= maxPlayers && count == static_cast<float>(static_cast<int>(count));
}

std::string notOfASave(const std::string& name, Language language) {
  return "Die Datei "_t.utf8(language) + name + " gehört nicht zu einem Spielstand."_t.utf8(language);
}

std::string wrongSize(const SaveFileKind& k, Language language) {
  return k.name + (k.length == 0 ? " ist nicht der Ablauf eines Spielstands."_t : " hat nicht die Länge eines Spielstands."_t)
                      .utf8(language);
}

}  // namespace

std::string entryRefusal(const std::string& name, double size, Language language) {
  const SaveFileKind* k = kindOf(upperCaseName(name));
  if (k == nullptr) return notOfASave(name, language);
  if (size > static_cast<double>(k->length == 0 ? recordLimit : k->length)) return wrongSize(*k, language);
  return "";
}

std::string uploadRefusal(std::vector<UploadedFile>& files, Language language) {
  // The upload's file of each kind of save file.
  const UploadedFile* found[std::size(saveFiles)] = {};
  for (const UploadedFile& f : files) {
    const std::string name = upperCaseName(f.name);
    const SaveFileKind* k = kindOf(name);
    if (k == nullptr) return notOfASave(f.name, language);
    const UploadedFile*& slot = found[static_cast<size_t>(k - saveFiles)];
    if (slot != nullptr) return name + " ist doppelt dabei."_t.utf8(language);
    slot = &f;
  }
  auto fileOf = [&](const char* name) { return found[static_cast<size_t>(kindOf(name) - saveFiles)]; };
  for (const SaveFileKind& k : saveFiles) {
    const UploadedFile* f = found[static_cast<size_t>(&k - saveFiles)];
    if (f == nullptr) {
      if (k.needed) return "Es fehlt "_t.utf8(language) + k.name + ".";
      continue;
    }
    const std::string& b = f->bytes;
    if (k.length == 0 ? !recordText(b) : b.size() != k.length) return wrongSize(k, language);
  }
  if ((fileOf(raceFileName) == nullptr) != (fileOf(fieldCountFileName) == nullptr))
    return raceFileName + " und "_t.utf8(language) + fieldCountFileName + " gehören zusammen."_t.utf8(language);
  if (!holdsAGame(fileOf(playerFileName)->bytes)) return playerFileName + " enthält kein Spiel."_t.utf8(language);
  for (UploadedFile& f : files) f.name = upperCaseName(f.name);
  // The game's own check of a save, as at every start: values the game
  // could never have written are refused, and the stored save stays.
  SaveFiles save;
  for (const UploadedFile& f : files) save[f.name] = f.bytes;
  const std::vector<SaveProblem> problems = checkSavedGame(save, language);
  if (!problems.empty()) return problems.front().file + ": " + cp437ToUtf8(problems.front().reason);
  return "";
}

std::string wholeSave(const fs::path& folder, Language language) {
  SaveStore(folder).recover();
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
  if (::access((folder / playerFileName).c_str(), F_OK) != 0) return "Es ist noch kein Spiel gespeichert."_t.utf8(language);
  return "";
}

}  // namespace korven::web
