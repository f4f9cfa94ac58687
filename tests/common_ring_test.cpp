// The record of which program comes next: written with every save before a
// hand-over, the five files untouched by it, and followed only while it
// fits the files it was saved with.
#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "common/ring.h"
#include "common/screen.h"
#include "support/fixtures.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::writeFile;

// Two players are enough to give the player, horse and jockey files real contents. The cash goes
// into player 1, so two games built with different amounts save as different files. The tests use
// this to make a record belong to another game: 5000 is the usual one, 6000, 7000 and 9000 are
// others.
GameState game(float cash) {
  GameState s;
  std::array<NewPlayer, maxPlayers> names{};
  names[0] = {padName("ANNA"), padName("BLITZ")};
  names[1] = {padName("J\x94RG"), padName("DONNER")};
  startNewGame(s, names, 2);
  s.raceCounter = 3;
  s.startRule = StartRule::Outsiders;
  s.advanceByChance = AdvanceRule::ByChance;
  s.prizeUnits = 40;
  s.player(1).cash = cash;
  s.jockey(1, 1).rideEntry = 1;
  return s;
}

// Fills slot 1 and leaves every other slot zeroed. The control mark repeats the padded name, and a
// different name gives a different race file.
RaceField field(const char* firstName) {
  RaceField f{};
  f[1].name = padName(firstName);
  f[1].controlMark = f[1].name;
  f[1].present = 1;
  return f;
}

std::string read(const fs::path& folder, const char* name) { return readWholeFile(folder / name); }

// Each program's save as it hands over: what the record then says, and the
// five files exactly as they were always written.
struct SaveCase {
  // Also becomes the last part of the test's name, so it has to be unique within the suite and
  // made of letters, digits or underscores only.
  const char* label;
  Program writer;
  NextProgram next;
  // First word expected in the record. It is the name of a program file, except for the end of the
  // game, which is written as ENDE.
  const char* recordName;
};
// Shown by its label in test lists and messages.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.label; }

class EverySave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(EverySave, RecordsTheNextProgramBesideTheUnchangedFiles) {
  const SaveCase& c = GetParam();
  ScratchFolder withRecord, plain;
  GameState s = game(5000);
  // The flag is part of the player file, so it has to match the program that follows before either
  // folder is written; otherwise the comparison of the two folders would not be of the same game.
  s.continueFlag = c.next == NextProgram::End ? ContinueFlag::Stop : ContinueFlag::GoOn;
  const RaceField f = field("RENNER");
  const FieldCount count{1, 5};
  // The race entry hands over through its own overload, which takes the field and the count and
  // writes the race files as well. The plain folder therefore needs writeRaceFiles here, while the
  // other writers leave the race files alone.
  if (c.writer == Program::RaceEntry) {
    ASSERT_TRUE(saveForHandOver(s, f, count, withRecord.path()));
    ASSERT_TRUE(writeRaceFiles(f, count, plain.path()));
  } else {
    ASSERT_TRUE(saveForHandOver(s, c.writer, c.next, withRecord.path()));
  }
  ASSERT_TRUE(saveGameState(s, c.writer, plain.path()));

  std::map<std::string, std::string> files = testing::filesIn(withRecord.path());
  // Indexing the map gives an empty string for a file that was not written, so a missing record
  // fails at the length check below instead of throwing here.
  const std::string record = files[dueRecordFileName];
  const std::string journal = files[journalFileName];
  files.erase(dueRecordFileName);
  files.erase(journalFileName);
  // With the record and the journal taken out, the whole maps are compared, so an additional file
  // would fail the test just as a changed byte would.
  EXPECT_EQ(files, testing::filesIn(plain.path()));
  // The program's file name, a blank, sixteen hexadecimal digits; then the
  // seed the next program goes on from.
  const std::string first = record.substr(0, record.find('\n') + 1);
  // The 18 are the blank, sixteen digits and the line end: KORVEN2.QBC gives 11 + 18 = 29, ENDE
  // gives 4 + 18 = 22. This has to stop the test on failure, because the next lines count back
  // from the end of this line.
  ASSERT_EQ(first.size(), std::string(c.recordName).size() + 18) << record;
  EXPECT_EQ(first.substr(0, first.find(' ')), c.recordName);
  // The last 17 characters are the digits and the line end, so the first one that is no lower-case
  // hexadecimal digit must be the line end, at index 16.
  EXPECT_EQ(first.substr(first.size() - 17).find_first_not_of("0123456789abcdef"), 16u) << record;
  EXPECT_EQ(record.substr(first.size(), 7), "ZUFALL ");
  // The seed line takes 24 characters: 7 for the word and its blank, 16 digits and the line end.
  // Nothing may follow it.
  EXPECT_EQ(record.size(), first.size() + 24) << record;
  // An empty journal that belongs to this save.
  EXPECT_EQ(journal, "TASTEN " + first.substr(first.find(' ') + 1, 16) + " de\n");

  EXPECT_EQ(dueProgram(withRecord.path()), c.next);
  // dueProgram reports whatever comes next, the stable week and the end included;
  // interruptedRaceProgram answers only for the two programs of a race.
  const bool race = c.next == NextProgram::RaceEntry || c.next == NextProgram::RaceDay;
  EXPECT_EQ(interruptedRaceProgram(withRecord.path()), race ? std::optional(c.next) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Ring, EverySave,
    ::testing::Values(SaveCase{"StableWeekToRaceEntry", Program::Management, NextProgram::RaceEntry, "KORVEN2.QBC"},
                      SaveCase{"RaceEntryToRaceDay", Program::RaceEntry, NextProgram::RaceDay, "KORVEN3.QBC"},
                      SaveCase{"RaceDayGoesOn", Program::RaceDay, NextProgram::Management, "KORVEN1.EXE"},
                      SaveCase{"RaceDayStops", Program::RaceDay, NextProgram::End, "ENDE"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.label); });

// Anything that makes the record not fit the files is ignored, never
// followed and never a crash: the start goes on as without a record.
struct MisfitCase {
  const char* label;
  // Returns nothing, so that a case may use the ASSERT macros. A failed one leaves only the case's
  // function; the test itself still goes on to its expectations.
  std::function<void(const fs::path& folder)> spoil;
};
// Shown by its label in test lists and messages.
void PrintTo(const MisfitCase& c, std::ostream* os) { *os << c.label; }

class RecordThatDoesNotFit : public ::testing::TestWithParam<MisfitCase> {};

TEST_P(RecordThatDoesNotFit, IsNotFollowed) {
  // Each case runs against both kinds of record, since the one for the race day covers the race
  // files too and the one for the race entry does not.
  for (const bool raceDay : {false, true}) {
    SCOPED_TRACE(raceDay ? "race day due" : "race entry due");
    ScratchFolder folder;
    if (raceDay) {
      ASSERT_TRUE(saveForHandOver(game(5000), field("RENNER"), {1, 5}, folder.path()));
    } else {
      ASSERT_TRUE(saveForHandOver(game(5000), Program::Management, NextProgram::RaceEntry, folder.path()));
    }
    // Shows that the record was followed before the damage; without this, a save that wrote no
    // usable record would pass every case.
    ASSERT_TRUE(interruptedRaceProgram(folder.path()).has_value());
    GetParam().spoil(folder.path());
    EXPECT_EQ(interruptedRaceProgram(folder.path()), std::nullopt);
    EXPECT_EQ(dueProgram(folder.path()), std::nullopt);
  }
}

void replaceRecord(const fs::path& folder, const std::string& text) { writeFile(folder / dueRecordFileName, text); }

// The record with its first character after the blank changed.
void otherFingerprint(const fs::path& folder) {
  // Swaps the first digit for another valid one: 0 becomes 1, anything else becomes 0. The record
  // stays well formed, so it can be turned down only because the fingerprint no longer matches.
  std::string r = read(folder, dueRecordFileName);
  const size_t at = r.find(' ') + 1;
  r[at] = r[at] == '0' ? '1' : '0';
  replaceRecord(folder, r);
}

// The cases up to AnotherFingerprint damage the record itself; those after it leave a well-formed
// record beside files it was not made for. The garbage text is given its length of 17 because it
// begins with a zero byte, which would otherwise end the string at once.
INSTANTIATE_TEST_SUITE_P(
    Ring, RecordThatDoesNotFit,
    ::testing::Values(
        MisfitCase{"Missing", [](const fs::path& f) { fs::remove(f / dueRecordFileName); }},
        MisfitCase{"Empty", [](const fs::path& f) { replaceRecord(f, ""); }},
        MisfitCase{"Garbage", [](const fs::path& f) { replaceRecord(f, std::string("\0\xff KORVEN2.QBC \n\n", 17)); }},
        MisfitCase{"OnlyTheProgramName", [](const fs::path& f) { replaceRecord(f, "KORVEN3.QBC\n"); }},
        MisfitCase{"UnknownProgram",
                   [](const fs::path& f) {
                     // Keeps everything from the blank on, so the fingerprint and the seed are
                     // those of the save and only the name is unknown.
                     std::string r = read(f, dueRecordFileName);
                     replaceRecord(f, "KORVEN4.QBC" + r.substr(r.find(' ')));
                   }},
        MisfitCase{"CutShort",
                   [](const fs::path& f) {
                     // Takes away the line end and the last two digits of the seed, leaving 14 of
                     // the 16.
                     const std::string r = read(f, dueRecordFileName);
                     replaceRecord(f, r.substr(0, r.size() - 3));
                   }},
        MisfitCase{"WithoutItsLineEnd",
                   [](const fs::path& f) {
                     const std::string r = read(f, dueRecordFileName);
                     replaceRecord(f, r.substr(0, r.size() - 1));
                   }},
        MisfitCase{"MoreThanOneLine",
                   [](const fs::path& f) { replaceRecord(f, read(f, dueRecordFileName) + "KORVEN1.EXE\n"); }},
        MisfitCase{"CapitalDigits",
                   [](const fs::path& f) {
                     std::string r = read(f, dueRecordFileName);
                     for (char& c : r)
                       if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
                     ASSERT_NE(r.find_first_of("ABCDEF"), std::string::npos) << "no letter to raise";
                     replaceRecord(f, r);
                   }},
        MisfitCase{"AnotherFingerprint", otherFingerprint},
        MisfitCase{"GameFilesSavedWithoutIt",
                   [](const fs::path& f) { ASSERT_TRUE(saveGameState(game(6000), Program::RaceEntry, f)); }},
        MisfitCase{"OneByteOfTheHorsesChanged",
                   [](const fs::path& f) {
                     // Changes one byte and keeps the file's length, so a check of sizes alone
                     // would not notice.
                     std::string h = read(f, horseFileName);
                     h[30] = h[30] == '9' ? '8' : '9';
                     writeFile(f / horseFileName, h);
                   }},
        MisfitCase{"JockeysCutShort",
                   [](const fs::path& f) {
                     const std::string j = read(f, jockeyFileName);
                     writeFile(f / jockeyFileName, j.substr(0, j.size() - 1));
                   }},
        MisfitCase{"GameFilesRemoved",
                   [](const fs::path& f) {
                     for (const char* name : {playerFileName, horseFileName, jockeyFileName}) fs::remove(f / name);
                   }},
        MisfitCase{"RecordCopiedInFromAnotherGame",
                   [](const fs::path& f) {
                     // The copied record is sound and fits the folder it comes from, but it was
                     // made for other cash and another field. The copy must be allowed to
                     // overwrite, because this folder already has a record and copy_file would
                     // throw.
                     ScratchFolder other;
                     ASSERT_TRUE(saveForHandOver(game(7000), field("ANDERER"), {1, 5}, other.path()));
                     fs::copy_file(other.path() / dueRecordFileName, f / dueRecordFileName,
                                   fs::copy_options::overwrite_existing);
                   }}),
    [](const ::testing::TestParamInfo<MisfitCase>& info) { return std::string(info.param.label); });

TEST(Ring, TheRaceDayRecordAlsoCoversTheRaceField) {
  for (const char* name : {raceFileName, fieldCountFileName}) {
    SCOPED_TRACE(name);
    ScratchFolder folder;
    ASSERT_TRUE(saveForHandOver(game(5000), field("RENNER"), {1, 5}, folder.path()));
    std::string bytes = read(folder.path(), name);
    // Picks a digit that differs from the byte already there, so the file is sure to change while
    // its length stays the same.
    bytes[1] = bytes[1] == '7' ? '6' : '7';
    writeFile(folder.path() / name, bytes);
    EXPECT_EQ(interruptedRaceProgram(folder.path()), std::nullopt);
  }
  // The race entry's record does not: the old race field is still lying
  // there and is written anew by the race entry.
  ScratchFolder folder;
  ASSERT_TRUE(saveForHandOver(game(5000), Program::Management, NextProgram::RaceEntry, folder.path()));
  // Written after the save on purpose: the race entry may have put its field on disk before it is
  // interrupted, and its record must still hold then.
  ASSERT_TRUE(writeRaceFiles(field("VON FRUEHER"), {1, 5}, folder.path()));
  EXPECT_EQ(interruptedRaceProgram(folder.path()), NextProgram::RaceEntry);
}

TEST(Ring, AWholeFolderCopiedElsewhereIsTheSameGameAndGoesOn) {
  ScratchFolder folder, copy;
  ASSERT_TRUE(saveForHandOver(game(5000), field("RENNER"), {1, 5}, folder.path()));
  // Takes the record and the journal along with the game files. The fingerprint must rest on what
  // the files contain, not on the folder they lie in.
  for (const auto& e : fs::directory_iterator(folder.path())) fs::copy_file(e.path(), copy.path() / e.path().filename());
  EXPECT_EQ(interruptedRaceProgram(copy.path()), NextProgram::RaceDay);
}

TEST(Ring, TheNextSaveReplacesTheRecord) {
  ScratchFolder folder;
  ASSERT_TRUE(saveForHandOver(game(5000), Program::Management, NextProgram::RaceEntry, folder.path()));
  ASSERT_TRUE(saveForHandOver(game(5000), field("RENNER"), {1, 5}, folder.path()));
  EXPECT_EQ(dueProgram(folder.path()), NextProgram::RaceDay);
  // Different cash and a set flag change the player file as well, so the record of the second save
  // would no longer fit; the third save has to bring its own.
  GameState s = game(9000);
  s.continueFlag = ContinueFlag::GoOn;
  ASSERT_TRUE(saveForHandOver(s, Program::RaceDay, NextProgram::Management, folder.path()));
  // Once the race day has saved, no race is due any more.
  EXPECT_EQ(dueProgram(folder.path()), NextProgram::Management);
  EXPECT_EQ(interruptedRaceProgram(folder.path()), std::nullopt);
}

// A save in the middle of a program's run: its lines come back with the
// record, the game files are those of its writer with its flag, and the
// lines are covered by the fingerprint like the files.
std::string seedText(std::uint64_t seed) {
  // Sixteen digits and the closing zero. Small seeds are filled up with zeros, so 255 becomes
  // 00000000000000ff, which keeps the seed line at a fixed length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(seed));
  return text;
}

TEST(Ring, ASaveInMidRunCarriesItsLinesAndItsFlag) {
  ScratchFolder folder, plain;
  // The middle line is empty and must not be lost or taken for the end; the last one uses the
  // blank and the tilde, the two ends of printable ASCII.
  const RecordLines lines = {"WOCHE 3 2 4 101100", "", "~ !"};
  ASSERT_TRUE(saveProgress(game(5000), Program::Management, ContinueFlag::Stop, NextProgram::Management, lines,
                           folder.path()));
  const auto record = dueRecord(folder.path());
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->program, NextProgram::Management);
  // The seed line stands behind these in the file but must not come back as one of them; it is
  // read into the record's seed.
  EXPECT_EQ(record->lines, lines);
  const std::string text = read(folder.path(), dueRecordFileName);
  // The lines, then the seed the random source goes on from.
  EXPECT_EQ(text.substr(text.find('\n') + 1, 24), "WOCHE 3 2 4 101100\n\n~ !\n");
  EXPECT_EQ(text.substr(text.find('\n') + 25), "ZUFALL " + seedText(*record->seed) + "\n");

  ASSERT_TRUE(saveGameState(game(5000), Program::Management, plain.path()));
  // The flag is the first byte of the player file: N for the game as it was started, J for the
  // Stop given to saveProgress. Once that byte is changed, the two files must be equal to the last
  // byte.
  std::string players = read(plain.path(), playerFileName);
  EXPECT_EQ(players[0], 'N');
  players[0] = 'J';
  EXPECT_EQ(read(folder.path(), playerFileName), players);
  EXPECT_EQ(read(folder.path(), horseFileName), read(plain.path(), horseFileName));

  // Only the record: the files stay, and it fits them.
  const auto before = testing::filesIn(folder.path());
  ASSERT_TRUE(saveRecord(NextProgram::RaceDay, {"FRAGE"}, folder.path()));
  auto after = testing::filesIn(folder.path());
  EXPECT_NE(after[dueRecordFileName], before.at(dueRecordFileName));
  EXPECT_NE(after[journalFileName], before.at(journalFileName)) << "the journal begins anew";
  // Putting the two old texts back lets one comparison of the whole folder show that no other file
  // was changed, added or removed.
  after[dueRecordFileName] = before.at(dueRecordFileName);
  after[journalFileName] = before.at(journalFileName);
  EXPECT_EQ(after, before);
  EXPECT_EQ(dueRecord(folder.path())->lines, RecordLines{"FRAGE"});
  EXPECT_EQ(interruptedRaceProgram(folder.path()), NextProgram::RaceDay);
}

TEST(Ring, ALineChangedOrNotPlainTextIsNotFollowed) {
  // All four work at the end of the record, where the seed line stands: a 17th character after its
  // digits, a tab before its last digit, no line end, and a further line that takes the record
  // beyond recordLimit.
  for (const auto& spoil : {std::function<void(std::string&)>([](std::string& r) { r.back() = 'X'; r += '\n'; }),
                            std::function<void(std::string&)>([](std::string& r) { r.insert(r.size() - 2, "\t"); }),
                            std::function<void(std::string&)>([](std::string& r) { r.pop_back(); }),
                            std::function<void(std::string&)>([](std::string& r) { r += std::string(recordLimit, 'x') + "\n"; })}) {
    ScratchFolder folder;
    // The race day is saved as its own successor, so the undamaged record would count as an
    // interrupted race and both expectations below have something to lose.
    ASSERT_TRUE(saveProgress(game(5000), Program::RaceDay, ContinueFlag::None, NextProgram::RaceDay, {"ERGEBNIS 1 2"},
                             folder.path()));
    std::string r = read(folder.path(), dueRecordFileName);
    spoil(r);
    writeFile(folder.path() / dueRecordFileName, r);
    EXPECT_EQ(dueRecord(folder.path()), std::nullopt);
    EXPECT_EQ(interruptedRaceProgram(folder.path()), std::nullopt);
  }
}

}  // namespace
}  // namespace korven
