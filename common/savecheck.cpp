#include "common/savecheck.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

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

// The same with every byte that is no plain character as "?": a reason is
// printed on the players' screen, where a control byte would act.
std::string shownSafely(std::string_view field) {
  std::string text = shown(field);
  for (char& c : text)
    if (c < ' ' || c > '~') c = '?';
  return text;
}

// A number field read as the programs read it.
float valueOf(std::string_view record, size_t offset, size_t width) {
  return fields::numberAt(record, offset, width);
}

// A number field and what the game writes in it: a whole number from low
// to high, or for the cash any number the field can carry.
struct Number {
  const Text& what;
  size_t offset, width;
  double low, high;
  bool whole = true;
};

// A limit as the reasons write it, with its blank in front when not negative.
std::string limitText(double limit) {
  const auto n = static_cast<long long>(limit);
  return (n < 0 ? "" : " ") + std::to_string(n);
}

// The field holds no number: blanks alone, or something else.
Reason notANumber(std::string_view where, std::string_view record, const Number& n, Language language) {
  const std::string_view field = at(record, n.offset, n.width);
  if (soleNumber(field)) return std::nullopt;
  const std::string head = std::string(where) + say(n.what, language);
  if (shown(field).empty()) return head + say(" ist leer."_t, language);
  return head + " \"" + shownSafely(field) + "\"" + say(" ist keine Zahl."_t, language);
}

Reason numberProblem(std::string_view where, std::string_view record, const Number& n, Language language) {
  if (auto reason = notANumber(where, record, n, language)) return reason;
  const double v = *soleNumber(at(record, n.offset, n.width));
  if (v >= n.low && v <= n.high && (!n.whole || v == std::floor(v))) return std::nullopt;
  std::string reason = std::string(where) + say(n.what, language) + say(" ist "_t, language) +
                       shown(at(record, n.offset, n.width));
  // The cash's limits are the field's own and too long to be written out.
  if (!n.whole) return reason + say(", mehr als das Feld fasst."_t, language);
  reason += say(" statt"_t, language) + limitText(n.low);
  if (n.high != n.low) reason += say(" bis"_t, language) + limitText(n.high);
  return reason + ".";
}

template <typename Numbers>
Reason firstNumberProblem(std::string_view where, std::string_view record, const Numbers& numbers,
                          Language language) {
  for (const Number& n : numbers)
    if (auto reason = numberProblem(where, record, n, language)) return reason;
  return std::nullopt;
}

// A slot the game keeps empty: every number field holds a number, and all
// of them are 0 and every text blank, however the numbers are spelled.
template <typename Numbers>
Reason emptySlotProblem(std::string_view where, std::string_view record, const Numbers& numbers,
                        std::initializer_list<std::pair<size_t, size_t>> texts, const Text& notEmpty,
                        Language language) {
  for (const Number& n : numbers)
    if (auto reason = notANumber(where, record, n, language)) return reason;
  bool empty = true;
  for (const Number& n : numbers) empty = empty && *soleNumber(at(record, n.offset, n.width)) == 0;
  for (const auto& [offset, width] : texts) empty = empty && shown(at(record, offset, width)).empty();
  if (empty) return std::nullopt;
  return std::string(where) + say(notEmpty, language);
}

const Text& foreignBytes = " enthält fremde Zeichen."_t;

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
  const char flag = rec[0], rule = rec[6], chance = rec[7];
  if (encodeContinueFlag(decodeContinueFlag(flag)) != flag)
    return say("Das Kennzeichen der Fortsetzung ist nicht J, N oder leer."_t, language);
  const Number counts[] = {{"Der Rennzähler"_t, 1, 3, 0, 10}, {"Die Zahl der Spieler"_t, 4, 2, 1, maxPlayers}};
  if (auto r = firstNumberProblem("", rec, counts, language)) return r;
  if (encodeStartRule(decodeStartRule(rule)) != rule)
    return say("Die Regel der Startplätze ist nicht A, F oder leer."_t, language);
  if (encodeAdvanceRule(decodeAdvanceRule(chance)) != chance)
    return say("Die Regel des Vorrückens ist nicht J, N oder leer."_t, language);
  // No prize money is 0 until the first race is announced.
  const Number prize{"Das Preisgeld"_t, 8, 4, 10, 100};
  if (auto r = notANumber("", rec, prize, language)) return r;
  if (*soleNumber(at(rec, 8, 4)) != 0)
    if (auto r = numberProblem("", rec, prize, language)) return r;
  // The reserved rest of the record is never given a value.
  if (shown(at(rec, 12, 35)) != "") return say("Der Kopfsatz"_t, language) + say(foreignBytes, language);
  return std::nullopt;
}

const Number playerNumbers[] = {{"Bargeld"_t, 0, 10, -fieldLimit(10), fieldLimit(10), false},
                                {"Trainingsgelände"_t, 10, 3, 0, 10},
                                {"Stallungen"_t, 13, 3, 0, 10},
                                {"Trainer"_t, 16, 4, 1, 100},
                                {"Zahl der Pferde"_t, 40, 3, 0, horsesPerPlayer},
                                {"Zahl der Jockeys"_t, 43, 2, 1, jockeysPerPlayer},
                                {"Schuldenstand"_t, 45, 2, 0, 2}};

Reason playerProblem(const std::string& rec, int p, bool occupied, Language language) {
  const std::string where = say("Spieler "_t, language) + std::to_string(p) + ": ";
  if (!occupied)
    return emptySlotProblem(where, rec, playerNumbers, {{20, nameLength}}, "nicht im Spiel, aber nicht leer."_t,
                            language);
  if (auto r = badName(where, at(rec, 20, nameLength), true, language)) return r;
  return firstNumberProblem(where, rec, playerNumbers, language);
}

// --- PFERDE.DAT and JOCKEY.DAT

const Number horseNumbers[] = {{"Wert"_t, 20, horseValueWidth, 1, 100},
                               {"Form"_t, 25, 3, 0, 10},
                               {"wahre Form"_t, 28, 3, 0, 10},
                               {"Kraft"_t, 31, 4, 0, 100},
                               {"Kondition"_t, 35, 4, 0, 99},
                               {"Start"_t, 39, 3, 0, 10},
                               {"Spurt"_t, 42, 3, 0, 10},
                               {"Endspurt"_t, 45, 3, 0, 10},
                               {"Gesundheit"_t, 48, 4, 0, 100},
                               {"Weidetage"_t, 52, 2, 0, 9},
                               {"Zahl der Rennen"_t, 54, 3, 0, 50}};

Reason horseProblem(const std::string& rec, int p, int slot, bool inStable, Language language) {
  const std::string where = place(p, "Pferd"_t, slot, language);
  if (!inStable)
    return emptySlotProblem(where, rec, horseNumbers, {{0, nameLength}}, "nach dem letzten Pferd nicht leer."_t,
                            language);
  if (auto r = badName(where, at(rec, 0, nameLength), true, language)) return r;
  return firstNumberProblem(where, rec, horseNumbers, language);
}

const Number jockeyNumbers[] = {
    {"Wert"_t, 0, 4, 1, 100}, {"Form"_t, 4, 3, 0, 10}, {"wahre Form"_t, 7, 3, 0, 10}, {"Ritt"_t, 10, 3, 0, 8}};

Reason jockeyProblem(const std::string& rec, int p, int slot, bool hired, Language language) {
  const std::string where = place(p, "Jockey"_t, slot, language);
  if (!hired)
    return emptySlotProblem(where, rec, jockeyNumbers, {}, "nach dem letzten Jockey nicht leer."_t, language);
  return firstNumberProblem(where, rec, jockeyNumbers, language);
}

// --- RENNEN.DAT and WETTE.DAT

Reason fieldCountProblem(const std::string& bytes, Language language) {
  const Number entries{"Die Zahl der Pferde der Spieler"_t, 0, 5, 0, 8};
  if (auto r = numberProblem("", bytes, entries, language)) return r;
  const double players = *soleNumber(at(bytes, 0, 5));
  const double computer = players < 6 ? 6 - players : 0;
  return numberProblem("", bytes, {"Die Zahl der Computerpferde"_t, 5, 5, computer, computer}, language);
}

const Number raceEntryNumbers[] = {{"Quote"_t, 40, 5, 0, 0},      {"Wert"_t, 45, 5, 0, 100},
                                   {"wahre Form"_t, 50, 5, 0, 10}, {"Kraft"_t, 55, 5, 0, 100},
                                   {"Kondition"_t, 60, 5, 0, 99},  {"Start"_t, 65, 5, 0, 10},
                                   {"Spurt"_t, 70, 5, 0, 10},      {"Endspurt"_t, 75, 5, 0, 10},
                                   {"Jockeywert"_t, 80, 5, 0, 100}, {"Jockeyform"_t, 90, 5, 0, 10},
                                   {"Vorhanden"_t, 95, 5, 1, 1}};

Reason raceEntryProblem(const std::string& rec, int k, int players, int starters, Language language) {
  const std::string where = say("Eintrag "_t, language) + std::to_string(k) + ": ";
  if (k > starters)
    return emptySlotProblem(where, rec, raceEntryNumbers, {{0, 20}, {20, 20}, {85, 5}},
                            "nach dem letzten Starter nicht leer."_t, language);
  const RaceEntry e = decodeRaceEntry(rec);
  if (auto r = badName(where, at(rec, 0, nameLength), true, language)) return r;
  const bool player = k <= players;
  if (player ? e.controlMark != e.name : e.controlMark != padName(computerMark))
    return where + say("das Zeichen des Besitzers stimmt nicht."_t, language);
  const std::string letter = player ? std::string(1, static_cast<char>('A' + k - 1)) : "X";
  if (e.entryLetter != letter + "    ") return where + say("der Buchstabe des Eintrags stimmt nicht."_t, language);
  return firstNumberProblem(where, rec, raceEntryNumbers, language);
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
  auto find = [&](const char* name) -> const std::string* {
    const auto it = files.find(name);
    return it == files.end() ? nullptr : &it->second;
  };
  const std::string* players = find(playerFileName);
  const std::string* horses = find(horseFileName);
  const std::string* jockeys = find(jockeyFileName);
  if (players == nullptr && horses == nullptr && jockeys == nullptr) return problems;

  // Players: the header first, then all four slots.
  int playerCount = 0;
  std::array<int, maxPlayers + 1> horseCount{}, jockeyCount{};
  const std::string missing = say("Die Datei fehlt."_t, language);
  if (players == nullptr) {
    add(playerFileName, missing);
  } else if (auto size = sizeProblem(*players, 5u * playerRecordLength, language)) {
    add(playerFileName, size);
  } else {
    Reason reason = headerProblem(record(*players, 1, headerRecordLength), language);
    if (!reason) playerCount = floorInt(valueOf(*players, 4, 2));
    for (int p = 1; p <= maxPlayers && !reason; ++p) {
      const std::string rec = record(*players, p + 1, playerRecordLength);
      // A slot beyond the player count is never played. The game keeps it
      // empty, but a new game of fewer players leaves the player of the game
      // before in it, with his name, stable, horses and jockeys as he had
      // them: such a slot is checked as if he still played.
      const bool occupied = p <= playerCount || !shown(at(rec, 20, nameLength)).empty();
      reason = playerProblem(rec, p, occupied, language);
      if (!occupied) continue;
      horseCount[static_cast<size_t>(p)] = floorInt(valueOf(rec, 40, 3));
      jockeyCount[static_cast<size_t>(p)] = floorInt(valueOf(rec, 43, 2));
    }
    if (reason) playerCount = 0;
    add(playerFileName, reason);
  }

  // Horses and jockeys, when the players are sound: the slots of every
  // player, the occupied ones up to his count and the empty ones after
  // them; an empty player slot has none occupied.
  const int slotOwners = playerCount > 0 ? maxPlayers : 0;
  auto checkSlots = [&](const char* name, const std::string* file, int length, int slots,
                        const std::array<int, maxPlayers + 1>& counts, auto problemOf) {
    if (file == nullptr) {
      add(name, missing);
    } else if (auto size = sizeProblem(*file, static_cast<size_t>(maxPlayers * slots * length), language)) {
      add(name, size);
    } else {
      Reason reason;
      for (int p = 1; p <= slotOwners && !reason; ++p)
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
    Reason reason;
    for (int k = 1; k <= raceEntrySlots && !reason; ++k)
      reason = raceEntryProblem(record(*race, k, raceEntryRecordLength), k, playerEntries, starters, language);
    add(raceFileName, reason);
  }
  // In the order of the files, as the players read them.
  std::vector<SaveProblem> ordered;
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
