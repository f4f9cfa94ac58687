/*
 * Packs the race field and its two starter counts into fixed-width text records and cuts them
 * apart again by character offset. Writing joins ten entry records and commits them together with
 * the count record; reading slices the same text back into the array. Nothing in a record marks
 * where a value begins, so encoder and decoder must agree on order and widths.
 */
#include "common/racefiles.h"

#include <algorithm>
#include <cmath>

#include "common/datafiles.h"
#include "common/fields.h"
#include "common/numbers.h"

namespace korven {

namespace {

using fields::at;
using fields::numberAt;
using fields::text;
using fields::wholeInRange;

std::string number(float value) { return fields::number(value, 5); }

}  // namespace

// The widths must add up to raceEntryRecordLength: 2 x 20 for the texts, 9 x 5 for the numbers up
// to jockeyValue, 5 for the letter, 2 x 5 for the rest, 100 in all. A change here shifts the later
// offsets in decodeRaceEntry.
std::string encodeRaceEntry(const RaceEntry& e) {
  std::string r;
  r += text(e.name, 20);
  r += text(e.controlMark, 20);
  r += number(e.odds);
  r += number(e.value);
  r += number(e.trueForm);
  r += number(e.strength);
  r += number(e.condition);
  r += number(e.startSkill);
  r += number(e.sprintSkill);
  r += number(e.endSpurtSkill);
  r += number(e.jockeyValue);
  r += text(e.entryLetter, 5);
  r += number(e.jockeyTrueForm);
  r += number(e.present);
  return r;
}

RaceEntry decodeRaceEntry(std::string_view rec) {
  RaceEntry e;
  e.name = text(at(rec, 0, 20), 20);
  e.controlMark = text(at(rec, 20, 20), 20);
  e.odds = numberAt(rec, 40, 5);
  e.value = numberAt(rec, 45, 5);
  e.trueForm = numberAt(rec, 50, 5);
  e.strength = numberAt(rec, 55, 5);
  e.condition = numberAt(rec, 60, 5);
  e.startSkill = numberAt(rec, 65, 5);
  e.sprintSkill = numberAt(rec, 70, 5);
  e.endSpurtSkill = numberAt(rec, 75, 5);
  e.jockeyValue = numberAt(rec, 80, 5);
  e.entryLetter = text(at(rec, 85, 5), 5);
  e.jockeyTrueForm = numberAt(rec, 90, 5);
  e.present = numberAt(rec, 95, 5);
  return e;
}

std::string encodeFieldCount(const FieldCount& c) {
  return number(static_cast<float>(c.playerEntryCount)) + number(static_cast<float>(c.computerEntryCount));
}

FieldCount decodeFieldCount(std::string_view rec) {
  FieldCount c;
  c.playerEntryCount = wholeInRange(at(rec, 0, 5), 0, 8);
  c.computerEntryCount = wholeInRange(at(rec, 5, 5), 0, 6);
  // The players' entries stay and the computer's give way: 6 and 5 make 11, so the computer keeps
  // 2. With the first count at most 8, the result cannot go below 0.
  if (c.starterCount() > 8) c.computerEntryCount = 8 - c.playerEntryCount;
  return c;
}

std::string encodeRaceField(const RaceField& f) {
  std::string race;
  // Entry k lands at (k - 1) * 100, because index 0 is not written; readRaceFiles undoes the same
  // shift.
  for (int k = 1; k <= raceEntrySlots; ++k) race += encodeRaceEntry(f[static_cast<size_t>(k)]);
  return race;
}

SaveResult writeRaceFiles(const RaceField& f, const FieldCount& count, SaveStore& store) {
  return store.commit({{raceFileName, encodeRaceField(f)}, {fieldCountFileName, encodeFieldCount(count)}});
}

SaveResult writeRaceFiles(const RaceField& f, const FieldCount& count, const std::filesystem::path& folder) {
  SaveStore store(folder);
  return writeRaceFiles(f, count, store);
}

void readRaceFiles(RaceField& f, FieldCount& count, SaveStore& store) {
  const std::string race = store.read(raceFileName);
  for (int k = 1; k <= raceEntrySlots; ++k) {
    const size_t offset = static_cast<size_t>((k - 1) * raceEntryRecordLength);
    f[static_cast<size_t>(k)] = decodeRaceEntry(at(race, offset, raceEntryRecordLength));
  }
  // Clears the unused slot as well, so that an array used again carries nothing over into a
  // comparison of whole fields.
  f[0] = RaceEntry{};
  count = decodeFieldCount(store.read(fieldCountFileName));
}

void readRaceFiles(RaceField& f, FieldCount& count, const std::filesystem::path& folder) {
  SaveStore store(folder);
  readRaceFiles(f, count, store);
}

}  // namespace korven
