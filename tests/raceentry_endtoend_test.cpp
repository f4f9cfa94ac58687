// KORVEN2 in a real terminal on prepared data files: one player enters a
// horse with a jockey and leaves with WEITER; then the files are checked.
// The program stands alone in its folder, so the race day cannot be started
// and the player is told so with the terminal restored.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "support/fixtures.h"
#include "support/raceentry_setup.h"
#include "support/tmux_session.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using testing::TmuxSession;

// KORVEN2.QBC in a folder of its own, on the files of an announced game of
// one player with two horses and two jockeys.
class RaceEntryEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    fs::copy_file(fs::path(KORVEN_BIN_DIR) / "KORVEN2.QBC", program);
    ASSERT_TRUE(saveGameState(st, Program::Management, data.path()));
    options.program = program.string();
    options.folder = data.path();
  }
  testing::ScratchFolder data;
  testing::ScratchFolder programs;
  const fs::path program = programs.path() / "KORVEN2.QBC";
  const GameState st = testing::announcedGame(1, 2, 2, 20);
  TmuxSession::Options options;
};

TEST_F(RaceEntryEndToEnd, OneEntryWithWeiterThenTheFilesAndTheMissingRaceDay) {
  TmuxSession s(options);
  ASSERT_TRUE(s.waitFor("Bitte wählen Sie Ihr Pferd")) << s.screenText();
  EXPECT_EQ(s.text(5, 5, 9), "SPIELER 1");
  EXPECT_EQ(s.text(5, 32, 48), "PFERD      EIN WE  FORM KRA KON ST SP EN GES WEI");
  EXPECT_EQ(s.text(8, 32, 47), "PFERD 1-2   3I 12 I  2 I 62I 52I 1I 2I 2I 90I 0");
  EXPECT_EQ(s.text(9, 32, 6), "WEITER");

  s.sendKey("Down");  // horse 2
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("Bitte wählen Sie den Jockey")) << s.screenText();
  s.sendKey("Down");  // jockey 2
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("Bitte wählen Sie Ihr Pferd")) << s.screenText();
  s.sendKey("Up");  // from the first horse up to WEITER
  s.sendKey("Enter");

  ASSERT_TRUE(s.waitFor("KORVEN3.QBC")) << s.screenText();
  EXPECT_EQ(s.waitForExit(), 1);
  EXPECT_FALSE(s.modesBefore().empty());
  EXPECT_EQ(s.modesAfter(), s.modesBefore());

  // The game files in the race entry's flavour.
  const GameState back = loadGameState(Program::RaceDay, data.path());
  EXPECT_EQ(readWholeFile(data.path() / playerFileName).substr(0, 1), " ");
  EXPECT_EQ(back.horse(1, 2).racesRun, st.horse(1, 2).racesRun + 1);
  EXPECT_EQ(back.horse(1, 2).form, st.horse(1, 2).trueForm);
  EXPECT_EQ(back.horse(1, 1), st.horse(1, 1));
  EXPECT_EQ(back.jockey(1, 2).rideEntry, 1);
  EXPECT_EQ(back.jockey(1, 1).rideEntry, 0);
  EXPECT_EQ(back.prizeUnits, 30);

  // The race files: the player's entry first, five computer horses after it.
  EXPECT_EQ(readWholeFile(data.path() / fieldCountFileName), " 1    5   ");
  const std::string race = readWholeFile(data.path() / raceFileName);
  ASSERT_EQ(race.size(), 1000u);
  EXPECT_EQ(race.substr(0, 100),
            "PFERD 1-2           PFERD 1-2            0    12   5    62   52   1    2    2    22  A     7    1   ");
  RaceField field;
  FieldCount count;
  readRaceFiles(field, count, data.path());
  for (int e = 2; e <= 6; ++e) {
    SCOPED_TRACE(e);
    const RaceEntry& c = field[static_cast<size_t>(e)];
    EXPECT_EQ(c.controlMark, padName("YW"));
    EXPECT_EQ(c.entryLetter, "X    ");
    EXPECT_GE(c.value, 10);
    EXPECT_LE(c.value, 24);
    EXPECT_GE(c.strength, 40);
    EXPECT_LE(c.strength, 69);
    for (int d = 2; d < e; ++d) EXPECT_NE(c.name, field[static_cast<size_t>(d)].name);
  }
  EXPECT_EQ(field[7].present, 0);
}

// LANGUAGE=en, as the launcher's --sprache en sets it: the same program in
// English, on the same cells.
TEST_F(RaceEntryEndToEnd, SpeaksEnglishWhenTheEnvironmentSaysSo) {
  options.runUnder = "env LANGUAGE=en";
  TmuxSession s(options);
  ASSERT_TRUE(s.waitFor("Please choose your horse")) << s.screenText();
  EXPECT_EQ(s.text(5, 32, 48), "HORSE    RUNS VAL  FORM STR CON ST SP ES HEA PAS");
  EXPECT_EQ(s.text(9, 32, 4), "DONE");
  EXPECT_EQ(s.text(13, 14, 11), "VAL    FORM");
  s.sendKey("Up");  // DONE: no entry
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("KORVEN3.QBC")) << s.screenText();
  EXPECT_EQ(s.waitForExit(), 1);
}

}  // namespace
}  // namespace korven
