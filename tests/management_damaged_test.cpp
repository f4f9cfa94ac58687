// KORVEN1 on a save the game could never have written: the damaged files
// with their reasons before anything is played, then a new game with the
// save's files moved aside byte for byte, or the end with all left as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "common/ring.h"
#include "common/savecheck.h"
#include "common/screen.h"
#include "management/management.h"
#include "support/fixtures.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using testing::TestEnv;
using Files = std::map<std::string, std::string>;

// Looks only at the folder's direct children, and directory_iterator gives them in no fixed order,
// so a caller may rely on an index only after checking the count.
std::vector<fs::path> foldersIn(const fs::path& folder) {
  std::vector<fs::path> folders;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_directory()) folders.push_back(e.path());
  return folders;
}

// One way to spoil a whole save, with the report expected for it. The fixture runs spoil on the
// folder once the save is written.
struct Damage {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* label;
  std::function<void(const fs::path&)> spoil;
  std::vector<const char*> lines;  // the report's lines from row 7, UTF-8
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in Damage's namespace;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.label; }

// Every TEST_P below runs once for each Damage, five damages and two tests making ten runs, each
// on a fixture and folder of its own.
class DamagedSaveAtStart : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override {
    GameState s;
    std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}, {padName("BERND"), padName("DONNER")}}};
    startNewGame(s, names, 2);
    s.continueFlag = ContinueFlag::GoOn;
    ASSERT_TRUE(saveForHandOver(s, Program::RaceDay, NextProgram::Management, t.env.folder));
    GetParam().spoil(t.env.folder);
    // Taken after the spoiling, so the tests compare with the damaged files and not with the whole
    // save.
    before = testing::filesIn(t.env.folder);
  }
  TestEnv t;
  Files before;
};

TEST_P(DamagedSaveAtStart, IsToldAndEndingLeavesEverything) {
  // The mark starts on NEUES SPIEL; Enter without this key would start a new game.
  t.console.key(keys::extended(keys::right));
  t.console.enter();  // BEENDEN
  EXPECT_EQ(runCheckedManagement(t.env), NextProgram::End);
  EXPECT_EQ(t.console.text(5, 3, 67), "Der gespeicherte Spielstand ist beschädigt und wird nicht gespielt:");
  const auto& lines = GetParam().lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Reads past the expected text and trims the blanks, so surplus words behind a reason fail the
    // test too.
    std::string shown = t.console.text(7 + static_cast<int>(i), 3, 74);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    EXPECT_EQ(shown, lines[i]);
  }
  // A blank row follows the reasons: with one reason in row 7, this sentence stands in row 9 and
  // the folder's name in row 10.
  EXPECT_EQ(t.console.text(8 + static_cast<int>(lines.size()), 3, 54),
            "NEUES SPIEL legt die Dateien unverändert in den Ordner");
  EXPECT_EQ(t.console.text(9 + static_cast<int>(lines.size()), 3, 11), "BESCHÄDIGT-");
  EXPECT_EQ(t.random.left(), 0u);
  EXPECT_EQ(testing::filesIn(t.env.folder), before);
  EXPECT_TRUE(foldersIn(t.env.folder).empty());
}

TEST_P(DamagedSaveAtStart, ANewGameKeepsTheSavesFilesAside) {
  t.console.enter();  // NEUES SPIEL
  // No key is scripted after Enter, so the next key wait throws and leaves the introduction on the
  // screen for the checks below.
  EXPECT_THROW(runCheckedManagement(t.env), KeyScriptExhausted);
  EXPECT_EQ(t.console.text(7, 21, 33), "   Ein Strategiespiel rund um den");
  EXPECT_TRUE(testing::filesIn(t.env.folder).empty());
  const auto aside = foldersIn(t.env.folder);
  ASSERT_EQ(aside.size(), 1u);
  // Twelve bytes for eleven characters, because Ä takes two bytes in UTF-8; the screen check above
  // counts cells and so uses 11.
  EXPECT_EQ(aside[0].filename().string().substr(0, 12), "BESCHÄDIGT-");
  EXPECT_EQ(testing::filesIn(aside[0]), before) << "byte for byte";
}

INSTANTIATE_TEST_SUITE_P(
    Start, DamagedSaveAtStart,
    ::testing::Values(
        Damage{"HorsesMissing", [](const fs::path& f) { fs::remove(f / horseFileName); },
               {"PFERDE.DAT   Die Datei fehlt."}},
        Damage{"PlayersCutShort",
               [](const fs::path& f) {
                 testing::writeFile(f / playerFileName, readWholeFile(f / playerFileName).substr(0, 100));
               },
               {"SPIELER.DAT  Die Datei ist 100 Bytes lang statt 235."}},
        Damage{"NoPlayers",
               [](const fs::path& f) {
                 std::string p = readWholeFile(f / playerFileName);
                 // Two characters replace two, so the length stays 235 and only the number of
                 // players is wrong.
                 p.replace(4, 2, " 0");
                 testing::writeFile(f / playerFileName, p);
               },
               {"SPIELER.DAT  Die Zahl der Spieler ist 0 statt 1 bis 4."}},
        Damage{"NoNumberInTheCashOfAPlayerNotInTheGame",
               [](const fs::path& f) {
                 std::string p = readWholeFile(f / playerFileName);
                 // Records are 47 bytes long and record 0 holds the number of players, so player 3
                 // starts at byte 141 with ten characters of cash. Only two players were started,
                 // yet this slot must be reported as well.
                 p.replace(3 * 47, 10, "nan       ");
                 testing::writeFile(f / playerFileName, p);
               },
               {"SPIELER.DAT  Spieler 3: Bargeld \"nan\" ist keine Zahl."}},
        Damage{"NegativeValuesInTheRaceFileAndJockeysCut",
               [](const fs::path& f) {
                 RaceField field{};
                 for (int k = 1; k <= 6; ++k) {
                   field[static_cast<size_t>(k)].name = padName("PFERD " + std::to_string(k));
                   field[static_cast<size_t>(k)].controlMark = padName(computerMark);
                   field[static_cast<size_t>(k)].entryLetter = "X";
                   // Only entry 3 leaves the range 0 to 100, so the race file gives exactly one
                   // line.
                   field[static_cast<size_t>(k)].strength = k == 3 ? -9999 : 50;
                   field[static_cast<size_t>(k)].present = 1;
                 }
                 ASSERT_TRUE(writeRaceFiles(field, {0, 6}, f));
                 testing::writeFile(f / jockeyFileName, readWholeFile(f / jockeyFileName).substr(0, 13));
               },
               {"JOCKEY.DAT   Die Datei ist 13 Bytes lang statt 156.",
                "RENNEN.DAT   Eintrag 3: Kraft ist -9999 statt 0 bis 100."}}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.label); });

// A whole save is not stopped: KORVEN1 goes on as it always did.
TEST(DamagedSave, AWholeSaveIsPlayedAsItIs) {
  TestEnv t;
  GameState s;
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}}};
  startNewGame(s, names, 1);
  // With Stop the program opens on its title, where the first key wait throws because no key is
  // scripted.
  s.continueFlag = ContinueFlag::Stop;
  ASSERT_TRUE(saveForHandOver(s, Program::RaceDay, NextProgram::End, t.env.folder));
  EXPECT_THROW(runCheckedManagement(t.env), KeyScriptExhausted);
  EXPECT_NE(t.console.screenText().find("M A R V E N T A"), std::string::npos);
}

// Numbers spelled otherwise than the game writes them are read as the same
// numbers: the save is played, with the cash as it stands.
TEST(DamagedSave, AnotherSpellingOfTheSameNumbersIsPlayed) {
  TestEnv t;
  GameState s;
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}}};
  startNewGame(s, names, 1);
  s.continueFlag = ContinueFlag::Stop;
  ASSERT_TRUE(saveForHandOver(s, Program::RaceDay, NextProgram::End, t.env.folder));
  std::string players = readWholeFile(t.env.folder / playerFileName);
  // Byte 47 is where player 1 begins. The three fields are 10, 3 and 3 characters wide, 16
  // together, so the file keeps its length and nothing behind them shifts.
  players.replace(47, 16, std::string("+100000.5 ") + "+0 " + "  2");  // cash, ground, stables
  testing::writeFile(t.env.folder / playerFileName, players);
  EXPECT_THROW(runCheckedManagement(t.env), KeyScriptExhausted);
  EXPECT_NE(t.console.screenText().find("M A R V E N T A"), std::string::npos);
}

}  // namespace
}  // namespace korven
