/*
 * Takes a save apart record by record and returns a reason for the first thing in a file that does
 * not fit. The checks of a record share one pattern: an empty Reason means it passed, named fields
 * are tested first so that the message can be specific, and then the record is decoded, encoded
 * again and must come back byte for byte. Counts flow between files: the player file tells which
 * horse and jockey slots are occupied, and WETTE.DAT which entries of RENNEN.DAT are, so the file
 * with the counts is judged first. Without those counts the dependent file is checked for presence
 * and size alone.
 */
#include "common/savecheck.h"

#include <optional>
#include <string_view>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/fields.h"
#include "common/gamestate.h"
#include "common/numbers.h"
#include "common/racefiles.h"
#include "common/screen.h"
#include "common/text.h"

namespace korven {

// The order counts: checkSavedGame sorts its problems by it, and readSaveFiles looks for exactly
// these names.
const std::array<const char*, 6> saveFileNames = {playerFileName,  horseFileName,      jockeyFileName,
                                                  raceFileName,    fieldCountFileName, dueRecordFileName};

namespace {

using fields::at;
using Reason = std::optional<std::string>;

// A piece of a reason in the language asked for.
std::string say(const Text& text, Language language) { return std::string(text.in(language)); }

// A field as it stands in the file, without its blanks, for a reason text.
std::string shown(std::string_view field) {
  // A field of nothing but blanks has no first character to start from and is shown as empty text;
  // past that test the search for the last one must succeed.
  const size_t from = field.find_first_not_of(' ');
  if (from == std::string_view::npos) return "";
  return std::string(field.substr(from, field.find_last_not_of(' ') - from + 1));
}

// A number field read as the programs read it.
float valueOf(std::string_view record, size_t offset, size_t width) {
  return fields::numberAt(record, offset, width);
}

// A field the game writes with a whole number from low to high.
struct Range {
  // Held by reference, so a Range must not outlive its label. The ranges here are built inside the
  // call that uses them.
  const Text& what;
  size_t offset, width;
  // Both ends are allowed values; equal ends demand exactly that one value.
  int low, high;
};

// Gives nothing when the field holds a whole number within the range, otherwise a sentence with
// the field as it stands in the file and the values expected.
Reason outOfRange(std::string_view where, std::string_view record, const Range& r, Language language) {
  const float v = valueOf(record, r.offset, r.width);
  // The bounds come first, so floorInt sees just values that lie between two ints. The last
  // comparison turns away fractions: 2.5 in a range of 0 to 10 passes the bounds, but its floor 2
  // differs from it. A NaN fails the first comparison and is reported too.
  if (v >= static_cast<float>(r.low) && v <= static_cast<float>(r.high) && v == static_cast<float>(floorInt(v)))
    return std::nullopt;
  std::string reason = std::string(where) + say(r.what, language) + say(" ist "_t, language) +
                       shown(at(record, r.offset, r.width)) + say(" statt"_t, language) +
                       numberText(static_cast<float>(r.low));
  // With equal ends the sentence stops after the one value expected.
  if (r.high != r.low) reason += say(" bis"_t, language) + numberText(static_cast<float>(r.high));
  return reason + ".";
}

Reason firstOutOfRange(std::string_view where, std::string_view record, std::initializer_list<Range> ranges,
                       Language language) {
  // The order of the list decides which of several bad fields is named, since the first one ends
  // the search.
  for (const Range& r : ranges)
    if (auto reason = outOfRange(where, record, r, language)) return reason;
  return std::nullopt;
}

const Text& foreignBytes = " enthält fremde Zeichen."_t;

// A record whose fields hold what the game never writes in them.
std::string foreignField(const std::string& where, Language language) {
  return where + say("ein Feld"_t, language) + say(foreignBytes, language);
}

// Every byte of a name is one that can be typed into a name field.
Reason badName(std::string_view where, std::string_view name, bool needed, Language language) {
  // A blank name passes the character test below, so it has to be caught here where a name is
  // required.
  if (needed && name.find_first_not_of(' ') == std::string_view::npos)
    return std::string(where) + say("der Name fehlt."_t, language);
  // Blanks are let through apart from nameSet because the name is looked at with the padding of
  // its field.
  for (char c : name)
    if (c != ' ' && nameSet.find(c) == std::string::npos)
      return std::string(where) + say("der Name"_t, language) + say(foreignBytes, language);
  return std::nullopt;
}

// Records are counted from 1: number 3 at a length of 10 starts at byte 20. Callers check the size
// of the file first, so that the record lies wholly inside it.
std::string record(const std::string& file, int number, int length) {
  return std::string(at(file, static_cast<size_t>((number - 1) * length), static_cast<size_t>(length)));
}

// The opening of a reason about one slot, with player and slot both counted from 1.
std::string place(int player, const Text& what, int slot, Language language) {
  return say("Spieler "_t, language) + std::to_string(player) + ", " + say(what, language) + " " +
         std::to_string(slot) + ": ";
}

// --- SPIELER.DAT

// The header's letters are read back as the game writes them: a letter of
// no value comes back as another one.
Reason headerProblem(const std::string& rec, Language language) {
  // Indexed directly, which relies on the size check that checkSavedGame makes before it cuts out
  // the header.
  const char flag = rec[0], rule = rec[6], chance = rec[7];
  if (encodeContinueFlag(decodeContinueFlag(flag)) != flag)
    return say("Das Kennzeichen der Fortsetzung ist nicht J, N oder leer."_t, language);
  if (auto r = firstOutOfRange(
          "", rec, {{"Der Rennzähler"_t, 1, 3, 0, 10}, {"Die Zahl der Spieler"_t, 4, 2, 1, maxPlayers}}, language))
    return r;
  if (encodeStartRule(decodeStartRule(rule)) != rule)
    return say("Die Regel der Startplätze ist nicht A, F oder leer."_t, language);
  if (encodeAdvanceRule(decodeAdvanceRule(chance)) != chance)
    return say("Die Regel des Vorrückens ist nicht J, N oder leer."_t, language);
  // Zero is a valid prize beside 10 to 100. One Range cannot express that gap, so zero is let
  // through before the range is tested.
  const float prize = valueOf(rec, 8, 4);
  if (prize != 0)
    if (auto r = outOfRange("", rec, {"Das Preisgeld"_t, 8, 4, 10, 100}, language)) return r;
  // The letters and numbers have passed by now; comparing the whole record also catches a number
  // written in another form and stray bytes outside the fields tested above.
  GameState s;
  decodeHeader(rec, s);
  if (encodeHeader(s, s.continueFlag) != rec) return say("Der Kopfsatz"_t, language) + say(foreignBytes, language);
  return std::nullopt;
}

Reason playerProblem(const std::string& rec, int p, Language language) {
  const std::string where = say("Spieler "_t, language) + std::to_string(p) + ": ";
  if (auto r = badName(where, at(rec, 20, nameLength), true, language)) return r;
  if (auto r = firstOutOfRange(where, rec,
                               {{"Trainingsgelände"_t, 10, 3, 0, 10},
                                {"Stallungen"_t, 13, 3, 0, 10},
                                {"Trainer"_t, 16, 4, 1, 100},
                                {"Zahl der Pferde"_t, 40, 3, 0, horsesPerPlayer},
                                {"Zahl der Jockeys"_t, 43, 2, 1, jockeysPerPlayer},
                                {"Schuldenstand"_t, 45, 2, 0, 2}},
                               language))
    return r;
  // The cash in the first ten bytes has no range above, so this round trip is its only test. It
  // comes after the ranges because a mismatch here cannot tell which field is wrong.
  std::string again = encodePlayer(decodePlayer(rec));
  // Cash beyond the field is written as its nines and loads held just below
  // them, at the largest float the field writes back as itself.
  if (const std::string_view cash = std::string_view(rec).substr(0, 10); cash == " 999999999" || cash == "-999999999")
    again.replace(0, 10, cash);
  if (again != rec) return foreignField(where, language);
  return std::nullopt;
}

// --- PFERDE.DAT and JOCKEY.DAT

Reason horseProblem(const std::string& rec, int p, int slot, bool inStable, Language language) {
  const std::string where = place(p, "Pferd"_t, slot, language);
  const Horse h = decodeHorse(rec);
  if (!inStable) {
    // An unused slot may hold either of two forms: the record of encodeEmptyHorse, or a default
    // horse with a blank padded name as encodeHorse writes it. Comparing the decoded values alone
    // would accept the same values in a different spelling, hence the second comparison of bytes.
    Horse empty;
    empty.name = padName("");
    if (rec == encodeEmptyHorse() || (h == empty && encodeHorse(h) == rec)) return std::nullopt;
    return where + say("nach dem letzten Pferd nicht leer."_t, language);
  }
  if (auto r = badName(where, at(rec, 0, nameLength), true, language)) return r;
  if (auto r = firstOutOfRange(where, rec,
                               {{"Wert"_t, 20, horseValueWidth, 1, 100},
                                {"Form"_t, 25, 3, 0, 10},
                                {"wahre Form"_t, 28, 3, 0, 10},
                                {"Kraft"_t, 31, 4, 0, 100},
                                {"Kondition"_t, 35, 4, 0, 99},
                                {"Start"_t, 39, 3, 0, 10},
                                {"Spurt"_t, 42, 3, 0, 10},
                                {"Endspurt"_t, 45, 3, 0, 10},
                                {"Gesundheit"_t, 48, 4, 0, 100},
                                {"Weidetage"_t, 52, 2, 0, 9},
                                {"Zahl der Rennen"_t, 54, 3, 0, 50}},
                               language))
    return r;
  // Reached with all ranges passed, so a difference lies in how a field is written or in bytes
  // that no range covers.
  if (encodeHorse(h) != rec) return foreignField(where, language);
  return std::nullopt;
}

Reason jockeyProblem(const std::string& rec, int p, int slot, bool hired, Language language) {
  const std::string where = place(p, "Jockey"_t, slot, language);
  const Jockey j = decodeJockey(rec, true);
  // The stable week writes every ride as "0", the race programs as " 0".
  const bool written = encodeJockey(j, true) == rec || encodeJockey(j, false) == rec;
  if (!hired) {
    // Default values are not enough for an unused slot; the bytes must also match one of the two
    // written forms.
    if (j == Jockey{} && written) return std::nullopt;
    return where + say("nach dem letzten Jockey nicht leer."_t, language);
  }
  if (auto r = firstOutOfRange(
          where, rec,
          {{"Wert"_t, 0, 4, 1, 100}, {"Form"_t, 4, 3, 0, 10}, {"wahre Form"_t, 7, 3, 0, 10}, {"Ritt"_t, 10, 3, 0, 8}},
          language))
    return r;
  // Worked out above but reported last, so that a value out of range gets its more telling reason
  // first.
  if (!written) return foreignField(where, language);
  return std::nullopt;
}

// --- RENNEN.DAT and WETTE.DAT

Reason fieldCountProblem(const std::string& bytes, Language language) {
  if (auto r = outOfRange("", bytes, {"Die Zahl der Pferde der Spieler"_t, 0, 5, 0, 8}, language)) return r;
  // The range check above has passed, so this is a whole number from 0 to 8.
  const int players = floorInt(valueOf(bytes, 0, 5));
  // Computer horses fill the field up to six: 4 player horses call for 2, while 6, 7 or 8 call for
  // none. The expected number then serves as both ends of the range below.
  const int computer = players < 6 ? 6 - players : 0;
  if (auto r = outOfRange("", bytes, {"Die Zahl der Computerpferde"_t, 5, 5, computer, computer}, language)) return r;
  if (encodeFieldCount(decodeFieldCount(bytes)) != bytes)
    return say("Der Satz"_t, language) + say(foreignBytes, language);
  return std::nullopt;
}

// Entries come in three runs: 1 to players belong to the players, the next ones up to starters to
// the computer, and the rest must be the encoding of a default RaceEntry.
Reason raceEntryProblem(const std::string& rec, int k, int players, int starters, Language language) {
  const std::string where = say("Eintrag "_t, language) + std::to_string(k) + ": ";
  const RaceEntry e = decodeRaceEntry(rec);
  if (k > starters) {
    if (rec == encodeRaceEntry(RaceEntry{})) return std::nullopt;
    return where + say("nach dem letzten Starter nicht leer."_t, language);
  }
  if (auto r = badName(where, at(rec, 0, nameLength), true, language)) return r;
  const bool player = k <= players;
  // The owner's mark of a player's entry repeats the horse's name; a computer entry carries the
  // padded computerMark instead.
  if (player ? e.controlMark != e.name : e.controlMark != padName(computerMark))
    return where + say("das Zeichen des Besitzers stimmt nicht."_t, language);
  // Player entries are lettered by position, so entry 3 must have "C", followed by four blanks.
  // With at most 8 player horses the letters end at "H".
  const std::string letter = player ? std::string(1, static_cast<char>('A' + k - 1)) : "X";
  if (e.entryLetter != letter + "    ") return where + say("der Buchstabe des Eintrags stimmt nicht."_t, language);
  if (auto r = firstOutOfRange(where, rec,
                               {{"Quote"_t, 40, 5, 0, 0},
                                {"Wert"_t, 45, 5, 0, 100},
                                {"wahre Form"_t, 50, 5, 0, 10},
                                {"Kraft"_t, 55, 5, 0, 100},
                                {"Kondition"_t, 60, 5, 0, 99},
                                {"Start"_t, 65, 5, 0, 10},
                                {"Spurt"_t, 70, 5, 0, 10},
                                {"Endspurt"_t, 75, 5, 0, 10},
                                {"Jockeywert"_t, 80, 5, 0, 100},
                                {"Jockeyform"_t, 90, 5, 0, 10},
                                {"Vorhanden"_t, 95, 5, 1, 1}},
                               language))
    return r;
  // The five bytes from offset 85 have no range above, so they are held by this comparison alone.
  if (encodeRaceEntry(e) != rec) return foreignField(where, language);
  return std::nullopt;
}

// --- the files

Reason sizeProblem(const std::string& bytes, size_t length, Language language) {
  // The length must match exactly, which lets the record checks cut and index without bounds tests
  // of their own.
  if (bytes.size() == length) return std::nullopt;
  return say("Die Datei ist "_t, language) + std::to_string(bytes.size()) + say(" Bytes lang statt "_t, language) +
         std::to_string(length) + ".";
}

}  // namespace

std::vector<SaveProblem> checkSavedGame(const SaveFiles& files, Language language) {
  std::vector<SaveProblem> problems;
  auto add = [&](const char* file, const Reason& reason) {
    if (reason) problems.push_back({file, *reason});
  };
  // Points into the caller's map, with nullptr for a missing file, so a file that is there but
  // empty goes on to the size check.
  auto find = [&](const char* name) -> const std::string* {
    const auto it = files.find(name);
    return it == files.end() ? nullptr : &it->second;
  };
  const std::string* players = find(playerFileName);
  const std::string* horses = find(horseFileName);
  const std::string* jockeys = find(jockeyFileName);
  // Race files alone do not make a game, so they are not judged in that case either.
  if (players == nullptr && horses == nullptr && jockeys == nullptr) return problems;

  // Players: the header first, then the players in play; the slots above
  // the player count are never used.
  int playerCount = 0;
  // Indexed by player number from 1, which leaves element 0 unused.
  std::array<int, maxPlayers + 1> horseCount{}, jockeyCount{};
  const std::string missing = say("Die Datei fehlt."_t, language);
  if (players == nullptr) {
    add(playerFileName, missing);
  } else if (auto size = sizeProblem(*players, 5u * playerRecordLength, language)) {
    add(playerFileName, size);
  } else {
    Reason reason = headerProblem(record(*players, 1, headerRecordLength), language);
    // Read only once the header has passed, so the count lies between 1 and maxPlayers and can
    // index the arrays. The header takes up the first record's space, which is why player p is
    // found at record p + 1.
    if (!reason) playerCount = floorInt(valueOf(*players, 4, 2));
    for (int p = 1; p <= playerCount && !reason; ++p) {
      const std::string rec = record(*players, p + 1, playerRecordLength);
      reason = playerProblem(rec, p, language);
      horseCount[static_cast<size_t>(p)] = floorInt(valueOf(rec, 40, 3));
      jockeyCount[static_cast<size_t>(p)] = floorInt(valueOf(rec, 43, 2));
    }
    // Counts from a faulty player file must not decide which slots should be empty. At zero the
    // loops of checkSlots do not run, and the horse and jockey files are tested for presence and
    // size alone.
    if (reason) playerCount = 0;
    add(playerFileName, reason);
  }

  // Horses and jockeys: the slots of every player in play, the occupied
  // ones up to his count and the empty ones after them.
  auto checkSlots = [&](const char* name, const std::string* file, int length, int slots,
                        const std::array<int, maxPlayers + 1>& counts, auto problemOf) {
    if (file == nullptr) {
      add(name, missing);
    } else if (auto size = sizeProblem(*file, static_cast<size_t>(maxPlayers * slots * length), language)) {
      add(name, size);
    } else {
      Reason reason;
      // The slots of one player lie together: with 10 slots each, slot 3 of player 2 would be
      // record 13. The file has room for maxPlayers, but slots of players not in play are not
      // looked at.
      for (int p = 1; p <= playerCount && !reason; ++p)
        for (int k = 1; k <= slots && !reason; ++k)
          reason = problemOf(record(*file, (p - 1) * slots + k, length), p, k, k <= counts[static_cast<size_t>(p)],
                             language);
      add(name, reason);
    }
  };
  checkSlots(horseFileName, horses, horseRecordLength, horsesPerPlayer, horseCount, horseProblem);
  checkSlots(jockeyFileName, jockeys, jockeyRecordLength, jockeysPerPlayer, jockeyCount, jockeyProblem);

  // The race files come together or not at all.
  const std::string* race = find(raceFileName);
  const std::string* count = find(fieldCountFileName);
  int playerEntries = 0, starters = 0;
  // Judged before the race field, which needs its counts. When both files are absent, nothing is
  // reported.
  if (count == nullptr) {
    if (race != nullptr) add(fieldCountFileName, say("Die Datei fehlt; sie gehört zu RENNEN.DAT."_t, language));
  } else if (auto size = sizeProblem(*count, fieldCountRecordLength, language)) {
    add(fieldCountFileName, size);
  } else if (auto reason = fieldCountProblem(*count, language)) {
    add(fieldCountFileName, reason);
  } else {
    const FieldCount c = decodeFieldCount(*count);
    playerEntries = c.playerEntryCount;
    starters = c.starterCount();
  }
  if (race == nullptr) {
    if (count != nullptr) add(raceFileName, say("Die Datei fehlt; sie gehört zu WETTE.DAT."_t, language));
  } else if (auto size = sizeProblem(*race, static_cast<size_t>(raceEntrySlots * raceEntryRecordLength), language)) {
    add(raceFileName, size);
  } else if (starters > 0) {
    // Runs through the slots after the last starter as well, since those must be empty. If the
    // counts were missing or faulty, starters is still 0 and this branch is skipped.
    Reason reason;
    for (int k = 1; k <= raceEntrySlots && !reason; ++k)
      reason = raceEntryProblem(record(*race, k, raceEntryRecordLength), k, playerEntries, starters, language);
    add(raceFileName, reason);
  }
  // In the order of the files, as the players read them.
  std::vector<SaveProblem> ordered;
  // The problems were collected with WETTE.DAT ahead of RENNEN.DAT, the reverse of saveFileNames,
  // so they are sorted here.
  for (const char* name : saveFileNames)
    for (const SaveProblem& p : problems)
      if (p.file == name) ordered.push_back(p);
  return ordered;
}

SaveFiles readSaveFiles(const std::filesystem::path& folder) {
  SaveFiles files;
  for (const char* name : saveFileNames) {
    // With an error code the query does not throw; a name that cannot be examined, or is not a
    // regular file, counts as missing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(folder / name, ec)) files[name] = readWholeFile(folder / name);
  }
  return files;
}

}  // namespace korven
