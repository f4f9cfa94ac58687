/*
 * Turns a GameState into three texts of fixed-width records (players, horses, jockeys) and back,
 * and passes them to and from a SaveStore. Saving encodes the whole state and commits the three
 * texts in one call; loading lets the store recover first, then reads and decodes. The records
 * have no separators, so the widths an encoder writes must add up to the offsets its decoder
 * reads. The Program argument changes what is written for the continue flag, unused horse slots
 * and ride entries, and whether ride entries are read back.
 */
#include "common/datafiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <utility>

#include "common/fields.h"
#include "common/numbers.h"

namespace korven {

namespace fs = std::filesystem;

namespace {

using fields::at;
using fields::numberAt;
using fields::wholeInRange;

std::string textField(std::string_view text, int width) { return fields::text(text, static_cast<size_t>(width)); }

std::string number(float value, int width) { return fields::number(value, static_cast<size_t>(width)); }

std::string nameField(std::string_view record, size_t offset) {
  return textField(at(record, offset, nameLength), nameLength);
}

// Records count from 1 and lie end to end: with a length of 47, record 2 starts at byte 47.
std::string_view record(std::string_view file, int number, int length) {
  const size_t offset = static_cast<size_t>((number - 1) * length);
  return at(file, offset, static_cast<size_t>(length));
}

}  // namespace

// Returns 0 or the errno of the step that failed. The old content is gone as soon as the file is
// opened, so a failure later on leaves the file empty or partly written.
int writeFileDurably(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal arrived before anything was written; the same bytes are tried again.
      if (errno == EINTR) continue;
      // Kept before close, which may set errno itself.
      const int error = errno;
      ::close(fd);
      return error;
    }
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    done += static_cast<size_t>(n);
  }
  // write may leave the bytes in the system's cache; fsync waits until they are handed to the
  // device.
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  // close can still report a write error, so its result counts too.
  return ::close(fd) == 0 ? 0 : errno;
}

// Syncing a file does not cover its entry in the folder; a newly created or renamed file needs
// this as well to outlast a crash. An empty path means the current folder.
int syncFolderDurably(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

std::string readWholeFile(const fs::path& path) {
  // Straight from the file: the game files are small and read at every
  // hand-over, where a stream's set-up costs more than the bytes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened reads the same as an empty one.
  if (fd < 0) return "";
  std::string out;
  struct stat info {};
  // The size only saves reallocations; the loop below reads to the end of the file whatever fstat
  // said.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    out.reserve(static_cast<size_t>(info.st_size));
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

namespace {

// The letters of a one-letter code of the header, each with its value.
template <typename Value>
using Letters = std::array<std::pair<char, Value>, 3>;

// The same letter means different things by field: 'J' is Stop here but ByChance in
// advanceLetters. Both directions use these tables, so a changed letter changes how existing files
// are read.
constexpr Letters<ContinueFlag> flagLetters{
    {{'N', ContinueFlag::GoOn}, {'J', ContinueFlag::Stop}, {' ', ContinueFlag::None}}};
constexpr Letters<StartRule> startRuleLetters{
    {{'A', StartRule::Outsiders}, {'F', StartRule::Favourites}, {' ', StartRule::Unset}}};
constexpr Letters<AdvanceRule> advanceLetters{
    {{'N', AdvanceRule::ByValue}, {'J', AdvanceRule::ByChance}, {' ', AdvanceRule::Unset}}};

// A letter of none of the values is taken as the one the game plays it as.
template <typename Value>
Value decodeLetter(char code, const Letters<Value>& letters, Value otherwise) {
  for (const auto& [letter, value] : letters)
    if (letter == code) return value;
  return otherwise;
}

template <typename Value>
char encodeLetter(Value value, const Letters<Value>& letters) {
  for (const auto& [letter, v] : letters)
    if (v == value) return letter;
  // A value without a letter is written as a blank, which the tables read back as None or Unset.
  return ' ';
}

}  // namespace

// A blank gives None, but an unknown letter such as 'x' gives Stop.
ContinueFlag decodeContinueFlag(char code) { return decodeLetter(code, flagLetters, ContinueFlag::Stop); }
char encodeContinueFlag(ContinueFlag flag) { return encodeLetter(flag, flagLetters); }
StartRule decodeStartRule(char code) { return decodeLetter(code, startRuleLetters, StartRule::Outsiders); }
char encodeStartRule(StartRule rule) { return encodeLetter(rule, startRuleLetters); }
AdvanceRule decodeAdvanceRule(char code) { return decodeLetter(code, advanceLetters, AdvanceRule::ByValue); }
char encodeAdvanceRule(AdvanceRule rule) { return encodeLetter(rule, advanceLetters); }

// The flag comes from the caller, not from s.continueFlag, because it depends on the writing
// program.
std::string encodeHeader(const GameState& s, ContinueFlag continueFlag) {
  std::string r;
  r += encodeContinueFlag(continueFlag);
  r += number(static_cast<float>(s.raceCounter), 3);
  r += number(static_cast<float>(s.playerCount), 2);
  r += encodeStartRule(s.startRule);
  r += encodeAdvanceRule(s.advanceByChance);
  r += number(static_cast<float>(s.prizeUnits), 4);
  // The fields so far take 1 + 3 + 2 + 1 + 1 + 4 = 12 bytes; 35 blanks bring the header to 47, the
  // width of a player record. decodeGameFiles relies on this when it finds player p at record p +
  // 1.
  r += std::string(35, ' ');
  return r;
}

std::string encodePlayer(const Player& p) {
  std::string r;
  r += number(p.cash, 10);
  r += number(static_cast<float>(p.groundUnits), 3);
  r += number(static_cast<float>(p.stableUnits), 3);
  r += number(p.trainerValue, 4);
  r += textField(p.name, 20);
  r += number(static_cast<float>(p.horseCount), 3);
  r += number(static_cast<float>(p.jockeyCount), 2);
  r += number(static_cast<float>(p.debtStatus), 2);
  return r;
}

// Order and widths are repeated in decodeHorse's offsets and encodeEmptyHorse's list; change all
// three together.
std::string encodeHorse(const Horse& h) {
  std::string r;
  r += textField(h.name, 20);
  r += number(h.value, horseValueWidth);
  r += number(h.form, 3);
  r += number(h.trueForm, 3);
  r += number(h.strength, 4);
  r += number(h.condition, 4);
  r += number(h.startSkill, 3);
  r += number(h.sprintSkill, 3);
  r += number(h.endSpurtSkill, 3);
  r += number(h.health, 4);
  r += number(h.pastureDays, 2);
  r += number(h.racesRun, 3);
  return r;
}

std::string encodeEmptyHorse() {
  std::string r = textField("", 20);
  // The eleven widths of the number fields after the name, 37 bytes in all, so an empty slot is as
  // long as a real horse (57) and later records keep their place.
  for (int width : {5, 3, 3, 4, 4, 3, 3, 3, 4, 2, 3}) r += textField("0", width);
  return r;
}

std::string encodeJockey(const Jockey& j, bool rideEntryFromMemory) {
  std::string r;
  r += number(j.value, 4);
  r += number(j.form, 3);
  r += number(j.trueForm, 3);
  // Without the entry a "0" still fills the field, which keeps the record at 13 bytes.
  r += rideEntryFromMemory ? number(static_cast<float>(j.rideEntry), 3) : textField("0", 3);
  return r;
}

// Fills only the header's fields of s; players, horses and jockeys are left as they are.
void decodeHeader(std::string_view rec, GameState& s) {
  // A code beyond the end of a short record reads as a blank.
  auto code = [&](size_t offset) {
    const std::string_view field = at(rec, offset, 1);
    return field.empty() ? ' ' : field[0];
  };
  s.continueFlag = decodeContinueFlag(code(0));
  s.raceCounter = wholeInRange(at(rec, 1, 3), 0, 10);
  s.playerCount = wholeInRange(at(rec, 4, 2), 0, maxPlayers);
  s.startRule = decodeStartRule(code(6));
  s.advanceByChance = decodeAdvanceRule(code(7));
  s.prizeUnits = wholeInRange(at(rec, 8, 4), 0, 100);
}

Player decodePlayer(std::string_view rec) {
  Player p;
  p.cash = numberAt(rec, 0, 10);
  // Counts are read with the game's limits as bounds, while cash and the trainer's value are read
  // without any.
  p.groundUnits = wholeInRange(at(rec, 10, 3), 0, 10);
  p.stableUnits = wholeInRange(at(rec, 13, 3), 0, 10);
  p.trainerValue = numberAt(rec, 16, 4);
  p.name = nameField(rec, 20);
  p.horseCount = wholeInRange(at(rec, 40, 3), 0, horsesPerPlayer);
  p.jockeyCount = wholeInRange(at(rec, 43, 2), 0, jockeysPerPlayer);
  p.debtStatus = wholeInRange(at(rec, 45, 2), 0, 2);
  return p;
}

Horse decodeHorse(std::string_view rec) {
  Horse h;
  h.name = nameField(rec, 0);
  h.value = numberAt(rec, 20, horseValueWidth);
  h.form = numberAt(rec, 25, 3);
  h.trueForm = numberAt(rec, 28, 3);
  h.strength = numberAt(rec, 31, 4);
  h.condition = numberAt(rec, 35, 4);
  h.startSkill = numberAt(rec, 39, 3);
  h.sprintSkill = numberAt(rec, 42, 3);
  h.endSpurtSkill = numberAt(rec, 45, 3);
  h.health = numberAt(rec, 48, 4);
  h.pastureDays = numberAt(rec, 52, 2);
  h.racesRun = numberAt(rec, 54, 3);
  return h;
}

Jockey decodeJockey(std::string_view rec, bool readRideEntry) {
  Jockey j;
  j.value = numberAt(rec, 0, 4);
  j.form = numberAt(rec, 4, 3);
  j.trueForm = numberAt(rec, 7, 3);
  j.rideEntry = readRideEntry ? wholeInRange(at(rec, 10, 3), 0, 8) : 0;
  return j;
}

// A flag given by the caller wins. Otherwise Management writes GoOn ('N'), RaceEntry a blank, and
// other writers the flag held in the state.
GameFiles encodeGameFiles(const GameState& s, Program writer, std::optional<ContinueFlag> flag) {
  GameFiles f;
  const bool management = writer == Program::Management;
  const ContinueFlag writersFlag = management                      ? ContinueFlag::GoOn
                                  : writer == Program::RaceEntry ? ContinueFlag::None
                                                                 : s.continueFlag;
  f.players = encodeHeader(s, flag.value_or(writersFlag));
  for (int p = 1; p <= maxPlayers; ++p) f.players += encodePlayer(s.player(p));
  // Each player has horsesPerPlayer slots, used or not, so horse k of player p is record (p - 1) *
  // horsesPerPlayer + k. Management blanks the slots past horseCount: with 2 horses, slot 3
  // onwards is written empty. Other writers store what memory holds.
  for (int p = 1; p <= maxPlayers; ++p)
    for (int k = 1; k <= horsesPerPlayer; ++k)
      f.horses += management && k > s.player(p).horseCount ? encodeEmptyHorse() : encodeHorse(s.horse(p, k));
  // Management writes every ride entry as 0; the other programs write the ones in memory.
  for (int i = 1; i <= maxPlayers * jockeysPerPlayer; ++i) f.jockeys += encodeJockey(s.jockeys[static_cast<size_t>(i)], !management);
  return f;
}

GameState decodeGameFiles(const GameFiles& f, Program reader) {
  GameState s;
  decodeHeader(record(f.players, 1, headerRecordLength), s);
  for (int p = 1; p <= maxPlayers; ++p) s.player(p) = decodePlayer(record(f.players, p + 1, playerRecordLength));
  for (int i = 1; i <= maxPlayers * horsesPerPlayer; ++i)
    s.horses[static_cast<size_t>(i)] = decodeHorse(record(f.horses, i, horseRecordLength));
  // RaceEntry starts with all ride entries at 0, whatever the file says.
  for (int i = 1; i <= maxPlayers * jockeysPerPlayer; ++i)
    s.jockeys[static_cast<size_t>(i)] = decodeJockey(record(f.jockeys, i, jockeyRecordLength), reader != Program::RaceEntry);
  return s;
}

// The base class is initialised first, so the message reads r.file before r is moved into result.
SaveUnfinished::SaveUnfinished(const fs::path& f, SaveResult r)
    : std::runtime_error("the save in " + f.string() + " could not be finished: " + r.file), folder(f), result(std::move(r)) {}

// A failed commit is returned, not thrown; the caller must check the result.
SaveResult saveGameState(const GameState& state, Program writer, SaveStore& store) {
  const GameFiles f = encodeGameFiles(state, writer);
  return store.commit({{playerFileName, f.players}, {horseFileName, f.horses}, {jockeyFileName, f.jockeys}});
}

GameState loadGameState(Program reader, SaveStore& store) {
  // Must come before the first read, so that an interrupted save is dealt with first. If that
  // fails, the exception leaves before anything is decoded.
  if (SaveResult recovered = store.recover(); !recovered) throw SaveUnfinished(store.folder(), std::move(recovered));
  GameFiles f;
  f.players = store.read(playerFileName);
  f.horses = store.read(horseFileName);
  f.jockeys = store.read(jockeyFileName);
  return decodeGameFiles(f, reader);
}

// Opens a store for this one save; a caller that already holds a store uses the overload above.
SaveResult saveGameState(const GameState& state, Program writer, const fs::path& folder) {
  SaveStore store(folder);
  return saveGameState(state, writer, store);
}

GameState loadGameState(Program reader, const fs::path& folder) {
  SaveStore store(folder);
  return loadGameState(reader, store);
}

}  // namespace korven
