#include "common/racefiles.h"

#include <algorithm>
#include <cmath>

#include "common/datafiles.h"
#include "common/numbers.h"

namespace korven {

namespace {

std::string textField(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::string number(float value) { return textField(numberField(value, 5), 5); }

std::string_view field(std::string_view rec, size_t offset, size_t width) {
  if (offset >= rec.size()) return {};
  return rec.substr(offset, std::min(width, rec.size() - offset));
}

int wholeInRange(std::string_view text, int low, int high) {
  const double f = std::floor(static_cast<double>(parseNumber(text)));
  return static_cast<int>(std::clamp(f, static_cast<double>(low), static_cast<double>(high)));
}

}  // namespace

std::string encodeRaceEntry(const RaceEntry& e) {
  std::string r;
  r += textField(e.name, 20);
  r += textField(e.controlMark, 20);
  r += number(e.odds);
  r += number(e.value);
  r += number(e.trueForm);
  r += number(e.strength);
  r += number(e.condition);
  r += number(e.startSkill);
  r += number(e.sprintSkill);
  r += number(e.endSpurtSkill);
  r += number(e.jockeyValue);
  r += textField(e.entryLetter, 5);
  r += number(e.jockeyTrueForm);
  r += number(e.present);
  return r;
}

RaceEntry decodeRaceEntry(std::string_view rec) {
  RaceEntry e;
  e.name = textField(field(rec, 0, 20), 20);
  e.controlMark = textField(field(rec, 20, 20), 20);
  e.odds = parseNumber(field(rec, 40, 5));
  e.value = parseNumber(field(rec, 45, 5));
  e.trueForm = parseNumber(field(rec, 50, 5));
  e.strength = parseNumber(field(rec, 55, 5));
  e.condition = parseNumber(field(rec, 60, 5));
  e.startSkill = parseNumber(field(rec, 65, 5));
  e.sprintSkill = parseNumber(field(rec, 70, 5));
  e.endSpurtSkill = parseNumber(field(rec, 75, 5));
  e.jockeyValue = parseNumber(field(rec, 80, 5));
  e.entryLetter = textField(field(rec, 85, 5), 5);
  e.jockeyTrueForm = parseNumber(field(rec, 90, 5));
  e.present = parseNumber(field(rec, 95, 5));
  return e;
}

std::string encodeFieldCount(const FieldCount& c) {
  return number(static_cast<float>(c.playerEntryCount)) + number(static_cast<float>(c.computerEntryCount));
}

FieldCount decodeFieldCount(std::string_view rec) {
  FieldCount c;
  c.playerEntryCount = wholeInRange(field(rec, 0, 5), 0, 8);
  c.computerEntryCount = wholeInRange(field(rec, 5, 5), 0, 6);
  if (c.starterCount() > 8) c.computerEntryCount = 8 - c.playerEntryCount;
  return c;
}

bool writeRaceFiles(const RaceField& f, const FieldCount& count, const std::filesystem::path& folder) {
  std::string race;
  for (int k = 1; k <= raceEntrySlots; ++k) race += encodeRaceEntry(f[static_cast<size_t>(k)]);
  return commitFiles(folder, {{raceFileName, race}, {fieldCountFileName, encodeFieldCount(count)}});
}

void readRaceFiles(RaceField& f, FieldCount& count, const std::filesystem::path& folder) {
  const std::string race = readWholeFile(folder / raceFileName);
  for (int k = 1; k <= raceEntrySlots; ++k) {
    const size_t offset = static_cast<size_t>((k - 1) * raceEntryRecordLength);
    f[static_cast<size_t>(k)] = decodeRaceEntry(field(race, offset, raceEntryRecordLength));
  }
  f[0] = RaceEntry{};
  count = decodeFieldCount(readWholeFile(folder / fieldCountFileName));
}

}  // namespace korven
