// A whole race entry run on prepared data files: the race files byte for
// byte, the game files in the race entry's flavour, and failed saves.
#include <gtest/gtest.h>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "common/ring.h"
#include "raceentry/raceentry.h"
#include "support/raceentry_setup.h"

namespace korven {
namespace {

using testing::KeyTape;
using testing::pick;

const std::string enter = keys::plain(keys::enter);

// Records have a fixed length and no separator, so record n, counted from 1, begins at byte (n -
// 1) * length: horse 2, at 57 bytes a record, begins at byte 57.
std::string record(const std::string& file, int n, int length) {
  return file.substr(static_cast<size_t>((n - 1) * length), static_cast<size_t>(length));
}

class RaceEntryRunTest : public ::testing::Test {
 protected:
  // The writer picks the flavour of the game files. A failed ASSERT leaves only this helper, and
  // the calling test runs on.
  void prepare(const GameState& st, Program writer = Program::Management) {
    ASSERT_TRUE(saveGameState(st, writer, t.folder.path()));
  }
  // Five computer horses with every draw 0 except their names 1..5.
  void fiveComputerHorses() {
    // Each computer horse uses ten draws, and the eighth picks the name: 0.01 for the first horse,
    // 0.11 for the second, up to 0.41 for the fifth. The small addition keeps the draw clear of
    // the exact tenth.
    for (int s = 0; s < 5; ++s) t.random.add({0, 0, 0, 0, 0, 0, 0, s / 10.0 + 0.01, 0, 0});
  }
  std::string file(const char* name) const { return readWholeFile(t.folder.path() / name); }

  testing::TestEnv t;
  KeyTape tape{t.console};
};

// One player's entry and five computer horses make a field of six. The race file still has ten
// records of 100 bytes, each with two names of 20 bytes and twelve fields of 5, so slots 7 to 10
// are written as blanks and zeros.
TEST_F(RaceEntryRunTest, OneEntryAndFiveComputerHorsesWrittenByteForByte) {
  GameState st = testing::announcedGame(1, 1, 1, 20);
  prepare(st);
  tape.add(enter).add(enter);  // horse 1, jockey 1: one horse means one entry
  fiveComputerHorses();

  EXPECT_EQ(runRaceEntry(t.env), NextProgram::RaceDay);
  EXPECT_EQ(tape.left(), 0u);
  EXPECT_EQ(t.random.left(), 0u);

  const std::string race = file(raceFileName);
  ASSERT_EQ(race.size(), 1000u);
  EXPECT_EQ(record(race, 1, 100),
            "PFERD 1-1           PFERD 1-1            0    11   4    61   51   1    2    1    21  A     6    1   ");
  EXPECT_EQ(record(race, 2, 100),
            "WEIGHTWATCHER       YW                   0    10   1    40   40   0    0    0    10  X     1    1   ");
  EXPECT_EQ(record(race, 6, 100),
            "GOOD BOY            YW                   0    10   1    40   40   0    0    0    10  X     1    1   ");
  for (int k = 7; k <= 10; ++k)
    EXPECT_EQ(record(race, k, 100),
              std::string(40, ' ') + " 0    0    0    0    0    0    0    0    0         0    0   ")
        << k;
  EXPECT_EQ(file(fieldCountFileName), " 1    5   ");
}

TEST_F(RaceEntryRunTest, GameFilesCarryTheBlankFlagTheRideAndTheRaisedPrize) {
  GameState st = testing::announcedGame(1, 1, 1, 20);
  prepare(st);
  tape.add(enter).add(enter);
  fiveComputerHorses();
  runRaceEntry(t.env);

  const std::string players = file(playerFileName);
  ASSERT_EQ(players.size(), 5u * 47);
  // The first byte is the continue flag, now blank, and the 30 near the end is the prize, which
  // was 20 before the run.
  EXPECT_EQ(players.substr(0, 12), "  3  1AN 30 ");
  // Horse 1 counted this race and shows its true form; empty slots hold " 0".
  const std::string horses = file(horseFileName);
  // The two 4s are the shown and the true form, equal since the entry, and the 3 at the end is the
  // number of races run with this one counted.
  EXPECT_EQ(record(horses, 1, 57),
            "PFERD 1-1            11   4  4  61  51  1  2  1  90  0 3 ");
  EXPECT_EQ(record(horses, 2, 57), std::string(20, ' ') + " 0    0  0  0   0   0  0  0  0   0 0 ");
  const std::string jockeys = file(jockeyFileName);
  EXPECT_EQ(record(jockeys, 1, 13), " 21  6  6  1 ");
  EXPECT_EQ(record(jockeys, 2, 13), " 0   0  0  0 ");

  // And the race day reads the ride back.
  const GameState back = loadGameState(Program::RaceDay, t.folder.path());
  EXPECT_EQ(back.jockey(1, 1).rideEntry, 1);
  EXPECT_EQ(back.prizeUnits, 30);
}

TEST_F(RaceEntryRunTest, ARideLeftInTheJockeyFileIsNotRead) {
  GameState st = testing::announcedGame(1, 1, 1, 20);
  st.jockey(1, 1).rideEntry = 4;
  prepare(st, Program::RaceDay);  // writes the ride as it stands
  // Makes sure the old ride really is in the file; without it the test would pass without testing
  // anything.
  ASSERT_EQ(record(file(jockeyFileName), 1, 13).substr(10), " 4 ");
  tape.add(enter).add(enter);  // jockey 1 is free: no refusal, no key wait
  fiveComputerHorses();
  runRaceEntry(t.env);
  EXPECT_EQ(tape.left(), 0u);
  EXPECT_EQ(loadGameState(Program::RaceDay, t.folder.path()).jockey(1, 1).rideEntry, 1);
}

// Eight entries by the players fill the field, so no computer horse is added and the test supplies
// no draws.
TEST_F(RaceEntryRunTest, FourFullStablesMakeEightStartersAndKeepALowPrize) {
  prepare(testing::announcedGame(4, 2, 2, 12));
  for (int p = 1; p <= 4; ++p) tape.add(pick(1)).add(pick(1)).add(pick(2)).add(pick(2));
  runRaceEntry(t.env);

  EXPECT_EQ(tape.left(), 0u);
  EXPECT_EQ(file(fieldCountFileName), " 8    0   ");
  RaceField field;
  FieldCount count;
  readRaceFiles(field, count, t.folder.path());
  for (int e = 1; e <= 8; ++e) {
    EXPECT_EQ(field[static_cast<size_t>(e)].controlMark, field[static_cast<size_t>(e)].name) << e;
    EXPECT_EQ(field[static_cast<size_t>(e)].entryLetter, std::string(1, static_cast<char>('A' + e - 1)) + "    ");
  }
  EXPECT_EQ(field[9].present, 0);
  const GameState back = loadGameState(Program::RaceDay, t.folder.path());
  EXPECT_EQ(back.prizeUnits, 12);
  EXPECT_EQ(back.continueFlag, ContinueFlag::None);
  EXPECT_EQ(back.jockey(3, 2).rideEntry, 6);
}

TEST_F(RaceEntryRunTest, TheWaitingMessageIsOnScreenWhenTheRaceDayStarts) {
  prepare(testing::announcedGame(1, 1, 1, 40));
  tape.add(enter).add(enter);
  fiveComputerHorses();
  runRaceEntry(t.env);
  EXPECT_EQ(t.console.text(10, 20, 30), " Bitte einen Moment warten ...");
  EXPECT_EQ(t.console.colours(10, 21), std::pair(7, 0));
  EXPECT_EQ(t.console.text(9, 19, 1), "┌");
  EXPECT_EQ(t.console.colours(9, 19), std::pair(1, 3));
  EXPECT_EQ(t.console.colours(1, 1), std::pair(4, 1));
}

// Lets the save fail once at the given step: the game files, the race field
// and the record go in one commit, so a failure anywhere before it leaves
// the old save.
struct FailedStep {
  const char* label;
  int step;
};
// Shown by its label in test lists and messages.
void PrintTo(const FailedStep& c, std::ostream* os) { *os << c.label; }
class FailedSaveTest : public RaceEntryRunTest, public ::testing::WithParamInterface<FailedStep> {};

TEST_P(FailedSaveTest, IsReportedAndTriedAgainAfterAKey) {
  prepare(testing::announcedGame(1, 1, 1, 20));
  tape.add(enter).add(enter).add(" ");
  fiveComputerHorses();
  // The write of that file fails once.
  int writes = 0;
  bool failedOnce = false;
  t.files.writeFault = [&] {
    if (failedOnce || ++writes != GetParam().step) return 0;
    failedOnce = true;
    return EIO;
  };
  tape.add("j");
  EXPECT_EQ(runRaceEntry(t.env), NextProgram::RaceDay);

  EXPECT_EQ(tape.left(), 0u);
  ASSERT_EQ(tape.seen.size(), 4u);
  const ScreenBuffer& message = tape.seen[3];
  EXPECT_TRUE(failedOnce);
  EXPECT_EQ(testing::textOf(message, 7, 12, 42), "Das Spiel konnte nicht gespeichert werden.");
  EXPECT_EQ(testing::textOf(message, 10, 12, 9), "Ordner: /");
  EXPECT_EQ(testing::textOf(message, 11, 12, 8), "Grund:  ");
  EXPECT_EQ(testing::textOf(message, 14, 12, 34), "Noch einmal versuchen? (J)a (N)ein");
  // In the end everything is saved as if nothing had happened.
  EXPECT_EQ(file(playerFileName)[0], ' ');
  EXPECT_EQ(file(fieldCountFileName), " 1    5   ");
  EXPECT_EQ(file(raceFileName).size(), 1000u);
  EXPECT_EQ(loadGameState(Program::RaceDay, t.folder.path()).jockey(1, 1).rideEntry, 1);
  EXPECT_EQ(dueProgram(t.folder.path()), NextProgram::RaceDay);
}

INSTANTIATE_TEST_SUITE_P(GameOrRaceFiles, FailedSaveTest,
                         ::testing::Values(FailedStep{"BeforeTheGameFiles", 1}, FailedStep{"BeforeTheRaceField", 4},
                                           FailedStep{"BeforeTheRecord", 6}),
                         [](const ::testing::TestParamInfo<FailedStep>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korven
