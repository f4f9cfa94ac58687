// RENNEN.DAT and WETTE.DAT: the race field handed from the race entry to
// the race day.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "common/savestore.h"

namespace korven {

constexpr int raceEntrySlots = 10;
constexpr int raceEntryRecordLength = 100;
constexpr int fieldCountRecordLength = 10;
inline constexpr const char* raceFileName = "RENNEN.DAT";
inline constexpr const char* fieldCountFileName = "WETTE.DAT";
inline constexpr const char* computerMark = "YW";

struct RaceEntry {
  std::string name;         // 20 characters after reading
  std::string controlMark;  // the name again for a player's entry, "YW" for the computer's
  float odds = 0;
  float value = 0;
  float trueForm = 0;
  float strength = 0;
  float condition = 0;
  float startSkill = 0;
  float sprintSkill = 0;
  float endSpurtSkill = 0;
  float jockeyValue = 0;
  std::string entryLetter;  // "A".."H" for a player's entry, "X" for the computer's
  float jockeyTrueForm = 0;
  float present = 0;

  bool operator==(const RaceEntry&) const = default;
};

struct FieldCount {
  int playerEntryCount = 0;
  int computerEntryCount = 0;
  int starterCount() const { return playerEntryCount + computerEntryCount; }
  bool operator==(const FieldCount&) const = default;
};

// Entries 1..10 at index 1..10; index 0 unused.
using RaceField = std::array<RaceEntry, raceEntrySlots + 1>;

std::string encodeRaceEntry(const RaceEntry& entry);
RaceEntry decodeRaceEntry(std::string_view record);
std::string encodeFieldCount(const FieldCount& count);
// Counts are held to 0..8 and 0..6, and their sum to at most 8.
FieldCount decodeFieldCount(std::string_view record);

// All ten records of RENNEN.DAT as the race entry writes them.
std::string encodeRaceField(const RaceField& field);

// Writes all ten records of RENNEN.DAT, then WETTE.DAT, in one commit.
SaveResult writeRaceFiles(const RaceField& field, const FieldCount& count, SaveStore& store);
SaveResult writeRaceFiles(const RaceField& field, const FieldCount& count, const std::filesystem::path& folder);

// Missing or short files read as empty entries and counts of 0.
void readRaceFiles(RaceField& field, FieldCount& count, SaveStore& store);
void readRaceFiles(RaceField& field, FieldCount& count, const std::filesystem::path& folder);

}  // namespace korven
