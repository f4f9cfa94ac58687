/*
 * Pins the byte layout of the race field's two files, ten 100-byte entries in one and two
 * five-place counts in the other, and how they are read back. Entries are first encoded singly,
 * then whole files go through a scratch folder, where missing or damaged content must come back as
 * empty or limited values and not as an error. An entry counts as a player's when its name equals
 * its control mark.
 */
#include <gtest/gtest.h>

#include <utility>

#include "common/datafiles.h"
#include "common/fields.h"
#include "common/racefiles.h"
#include "common/screen.h"
#include "support/fixtures.h"

namespace korven {
namespace {

using testing::ScratchFolder;
using testing::writeFile;

// The odds stay at their default, which is why the first number in the expected record is 0.
RaceEntry playerEntry() {
  RaceEntry e;
  e.name = padName("GOOD BOY");
  e.controlMark = e.name;
  e.value = 10;
  e.trueForm = 7;
  e.strength = 50;
  e.condition = 25;
  e.startSkill = 1;
  e.sprintSkill = 2;
  e.endSpurtSkill = 3;
  e.jockeyValue = 10;
  e.entryLetter = "A";
  e.jockeyTrueForm = 5;
  e.present = 1;
  return e;
}

TEST(RaceFiles, RecordsByteForByte) {
  EXPECT_EQ(encodeRaceEntry(playerEntry()),
            "GOOD BOY            GOOD BOY             0    10   7    50   25   1    2    3    10  A     5    1   ");
  RaceEntry computer;
  computer.name = "GRETEL         ";
  computer.controlMark = computerMark;
  computer.entryLetter = "X";
  computer.value = 12345;  // too wide for five places: held at the field's limit
  computer.present = 1;
  const std::string rec = encodeRaceEntry(computer);
  EXPECT_EQ(rec.size(), 100u);
  EXPECT_EQ(rec.substr(20, 20), "YW                  ");
  // The value starts at byte 45, after two names of 20 bytes and five bytes of odds. The sign
  // takes one of its five places, which leaves four digits, so 12345 becomes " 9999".
  EXPECT_EQ(rec.substr(45, 5), " 9999");
  EXPECT_EQ(encodeFieldCount({5, 1}), " 5    1   ");
  EXPECT_EQ(encodeFieldCount({7, 0}), " 7    0   ");
  EXPECT_EQ(encodeRaceEntry(RaceEntry{}), std::string(40, ' ') + " 0    0    0    0    0    0    0    0    0         0    0   ");
}

TEST(RaceFiles, RoundTripAndEmptyRecordsAfterTheField) {
  ScratchFolder folder;
  RaceField field{};
  field[1] = playerEntry();
  field[2] = playerEntry();
  field[2].name = padName("ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // cut to 20 by the pad
  field[2].controlMark = computerMark;
  field[2].entryLetter = "X";
  ASSERT_TRUE(writeRaceFiles(field, {1, 5}, folder.path()));
  EXPECT_EQ(readWholeFile(folder.path() / "RENNEN.DAT").size(), 1000u);
  EXPECT_EQ(readWholeFile(folder.path() / "WETTE.DAT"), " 1    5   ");

  RaceField back{};
  FieldCount count;
  readRaceFiles(back, count, folder.path());
  EXPECT_EQ(count.starterCount(), 6);
  EXPECT_EQ(back[1].name, back[1].controlMark);  // a player's entry by the comparison
  EXPECT_EQ(back[1].trueForm, 7);
  EXPECT_EQ(back[1].entryLetter.substr(0, 1), "A");
  EXPECT_EQ(back[2].name, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_NE(back[2].name, back[2].controlMark);
  EXPECT_EQ(back[3].name, std::string(20, ' '));
  EXPECT_EQ(back[3].present, 0);
  EXPECT_EQ(back[3].odds, 0);
}

// Every number field of an entry is five places wide: a damaged "9e30" loads
// as the 9999 that the field can write back, "-9e30" as -9999.
TEST(RaceFiles, HugeNumbersLoadHeldToWhatTheirFieldCanWriteBack) {
  for (const auto& [text, held] : {std::pair{"9e30", 9999.0f}, std::pair{"-9e30", -9999.0f}, std::pair{"1e38 ", 9999.0f}}) {
    SCOPED_TRACE(text);
    std::string numbers;
    // Nine numbers stand before the entry letter and two after it: 40 + 45 + 5 + 10 makes the 100
    // bytes of a record.
    for (int i = 0; i < 9; ++i) numbers += fields::text(text, 5);
    const std::string rec = padName("GRETEL") + padName("YW") + numbers + "X    " + fields::text(text, 5) + fields::text(text, 5);
    const RaceEntry e = decodeRaceEntry(rec);
    for (float v : {e.odds, e.value, e.trueForm, e.strength, e.condition, e.startSkill, e.sprintSkill, e.endSpurtSkill,
                    e.jockeyValue, e.jockeyTrueForm, e.present})
      EXPECT_EQ(v, held);
    EXPECT_EQ(decodeRaceEntry(encodeRaceEntry(e)), e);
  }
}

TEST(RaceFiles, MissingShortOrDamagedFilesReadAsEmpty) {
  ScratchFolder folder;
  RaceField field{};
  // Starting from 3 and 3 shows that a missing file resets the counts instead of leaving them as
  // they were.
  FieldCount count{3, 3};
  readRaceFiles(field, count, folder.path());
  EXPECT_EQ(count.starterCount(), 0);
  EXPECT_EQ(field[1].present, 0);

  writeFile(folder.path() / "RENNEN.DAT", "HALF A RECORD");
  // The first five bytes read as 99 and are held at 8; "nan" reads as 0, so the sum of both counts
  // stays at 8.
  writeFile(folder.path() / "WETTE.DAT", "   99 nan");
  readRaceFiles(field, count, folder.path());
  EXPECT_EQ(field[1].name, padName("HALF A RECORD"));
  EXPECT_EQ(field[1].value, 0);
  EXPECT_LE(count.starterCount(), 8);
  EXPECT_EQ(count.playerEntryCount, 8);
  EXPECT_EQ(count.computerEntryCount, 0);
}

}  // namespace
}  // namespace korven
