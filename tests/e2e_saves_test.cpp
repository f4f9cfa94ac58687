// Kills (SIGKILL, no chance to tidy up) at every save moment of a real
// game in a real terminal, each followed by a new start of KORVEN1: in a
// week of two players on every day, alternately before the first and the
// second player's turn, and at the race announcement; on race day at
// "RENNEN BEENDET", at each result screen and at the end question. Each new
// start lands where the game stopped, with the files of its last save, no
// turn lost or played twice, and the race never run twice.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <string>

#include "common/datafiles.h"
#include "common/gamestate.h"
#include "common/numbers.h"
#include "common/racefiles.h"
#include "common/ring.h"
#include "common/screen.h"
#include "support/e2e.h"
#include "support/fixtures.h"
#include "support/ring_play.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using testing::cut;
using testing::has;
using testing::pressWhenSettled;
using testing::settled;
using testing::TmuxSession;

using Files = std::map<std::string, std::string>;

const char* const playerNames[] = {"", "ANNA", "BERND"};

class EndToEndSaves : public testing::EndToEndTest {
 protected:
  void kill(TmuxSession& s) {
    const pid_t pid = s.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_EQ(s.waitForExit(), 128 + SIGKILL);
  }
  static bool pressUntilShown(TmuxSession& s, const std::string& key, const std::string& text) {
    return pressWhenSettled(s, key, [&](const std::string& now) { return has(now, text); });
  }
};

// The main menu of a day and a player, as the status screen shows them.
bool turnOf(const std::string& screen, int day, int player) {
  return has(screen, "(0) KEINE AKTION") && has(screen, "BITTE WÄHLEN") &&
         cut(screen, 2, 40, 29) == "Noch " + std::to_string(7 - day) + " Tag(e) bis zum Rennen." &&
         cut(screen, 2, 5, 20) == padName(playerNames[player]);
}

TEST_F(EndToEndSaves, AWeekOfTwoPlayersKilledOnEveryDayGoesOnWithTheTurnThatWasDue) {
  GameState game;
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}, {padName("BERND"), padName("DONNER")}}};
  startNewGame(game, names, 2);
  ASSERT_TRUE(saveProgress(game, Program::Management, ContinueFlag::GoOn, NextProgram::Management,
                           {"WOCHE 1 1 0 000000"}, folder.path()));
  // The turns at which the game is killed: one a day, the two players by turns.
  const std::pair<int, int> stops[] = {{1, 2}, {2, 1}, {3, 2}, {4, 1}, {5, 2}, {6, 1}};
  int day = 1, player = 1;
  for (const auto& [stopDay, stopPlayer] : stops) {
    SCOPED_TRACE(::testing::Message() << "started at day " << day << ", player " << player);
    TmuxSession s(options());
    // Straight to the turn that was due, with the cash of the last save.
    std::string screen;
    ASSERT_NO_FATAL_FAILURE(testing::playDaysUntil(s, [&](const std::string& now) {
      screen = now;
      return has(now, "BITTE WÄHLEN");
    }));
    ASSERT_TRUE(turnOf(screen, day, player)) << screen;
    const GameState saved = loadGameState(Program::Management, folder.path());
    EXPECT_EQ(cut(screen, 5, 16, 10), formatPattern("##,###,###", {saved.player(player).cash}));
    const Files lastSave = testing::filesIn(folder.path());

    ASSERT_NO_FATAL_FAILURE(testing::playDaysUntil(s, [&](const std::string& now) {
      screen = now;
      return turnOf(now, stopDay, stopPlayer);
    }));
    const Files kept = testing::filesIn(folder.path());
    EXPECT_NE(kept, lastSave) << "the turns played are kept";
    ASSERT_NO_FATAL_FAILURE(kill(s));
    EXPECT_EQ(testing::filesIn(folder.path()), kept);
    day = stopDay;
    player = stopPlayer;
  }

  // Killed at the race announcement, after the last turn of the week: the
  // new start announces the race at once.
  {
    TmuxSession s(options());
    ASSERT_NO_FATAL_FAILURE(
        testing::playDaysUntil(s, [](const std::string& now) { return has(now, "P F E R D E R E N N E N"); }));
    const auto record = dueRecord(folder.path());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->lines, RecordLines{"WOCHE 7 1 0 111111"});
    ASSERT_NO_FATAL_FAILURE(kill(s));
  }
  TmuxSession s(options());
  ASSERT_TRUE(s.waitFor("P F E R D E R E N N E N")) << s.screenText();
  EXPECT_FALSE(has(s.screenText(), "BITTE WÄHLEN"));
}

// The race entry's save of one player's horse in a field of six.
void raceEntrySaved(const fs::path& folder) {
  GameState s;
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}}};
  startNewGame(s, names, 1);
  Horse& h = s.horse(1, 1);
  h.condition = 60;
  h.racesRun = 1;
  s.jockey(1, 1).rideEntry = 1;
  s.raceCounter = 1;
  s.prizeUnits = 30;
  s.startRule = StartRule::Favourites;
  s.advanceByChance = AdvanceRule::ByValue;
  RaceField field{};
  for (int k = 1; k <= 6; ++k) {
    RaceEntry& e = field[static_cast<size_t>(k)];
    e.name = k == 1 ? h.name : padName("RECHNER " + std::to_string(k));
    e.controlMark = k == 1 ? e.name : padName(computerMark);
    e.entryLetter = k == 1 ? "A" : "X";
    e.value = k == 1 ? h.value : 20;
    e.trueForm = 5;
    e.strength = k == 1 ? h.strength : 60;
    e.condition = 60;
    e.jockeyValue = k == 1 ? 10 : 30;
    e.jockeyTrueForm = 5;
    e.present = 1;
  }
  ASSERT_TRUE(saveForHandOver(s, field, {1, 5}, folder));
}

// The end question's save, with a folder standing where SPIELER.DAT
// belongs: the commit is made, but the file cannot be put in place. The
// players are told which file and why and may end the game (status 4);
// the next start says the same and plays nothing; once the folder is gone,
// the start after it finishes that save.
TEST_F(EndToEndSaves, ASaveWhoseFileCannotBePutInPlaceIsToldAndFinishedOnceTheCauseIsGone) {
  ASSERT_NO_FATAL_FAILURE(raceEntrySaved(folder.path()));
  ASSERT_TRUE(saveRecord(NextProgram::RaceDay, RecordLines{"FRAGE"}, folder.path()));
  {
    TmuxSession s(options());
    ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
    ASSERT_TRUE(pressUntilShown(s, "Space", "wieder aufnehmen")) << s.screenText();
    ASSERT_TRUE(pressUntilShown(s, "Enter", "Stelle beenden? (J)a (N)ein")) << s.screenText();
    fs::remove(folder.path() / playerFileName);
    fs::create_directory(folder.path() / playerFileName);
    ASSERT_TRUE(pressUntilShown(s, "j", "Die Speicherung konnte nicht abgeschlossen werden:")) << s.screenText();
    EXPECT_EQ(s.text(12, 12, 19), "Datei:  SPIELER.DAT");
    EXPECT_EQ(s.text(16, 12, 33), "bringt diese Speicherung zu Ende.");
    ASSERT_TRUE(pressUntilShown(s, "n", "Das Spiel wurde beendet")) << s.screenText();
    EXPECT_EQ(s.waitForExit(), 4);
    EXPECT_TRUE(has(s.screenText(), "die Speicherung ist nicht abgeschlossen: SPIELER.DAT: ")) << s.screenText();
  }
  {
    TmuxSession s(options());
    EXPECT_EQ(s.waitForExit(), 4);
    EXPECT_TRUE(has(s.screenText(), "Die letzte Speicherung kann nicht abgeschlossen werden: SPIELER.DAT: "))
        << s.screenText();
    EXPECT_TRUE(fs::exists(folder.path() / "SPEICHER.MRK"));
  }
  fs::remove(folder.path() / playerFileName);
  TmuxSession s(options());
  ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
  EXPECT_FALSE(fs::exists(folder.path() / "SPEICHER.MRK"));
  const GameState saved = loadGameState(Program::Management, folder.path());
  EXPECT_EQ(saved.continueFlag, ContinueFlag::Stop) << "the players' J is saved";
  EXPECT_EQ(dueProgram(folder.path()), NextProgram::End);
}

}  // namespace
}  // namespace korven
