// KORVEN1 in a real terminal: a new game for one player, his six days with
// whatever the days bring, the race announcement and the saved game that
// the race entry takes over.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "common/datafiles.h"
#include "common/screen.h"
#include "support/fixtures.h"
#include "support/e2e.h"

namespace korven {
namespace {

using namespace std::chrono_literals;
using testing::ScratchFolder;
using testing::TmuxSession;

using testing::has;
using testing::pressUntil;

class EndToEndWeek : public testing::EndToEndTest {};

TEST_F(EndToEndWeek, OnePlayersWeekUpToTheAnnouncementAndTheSavedHeader) {
  TmuxSession s(options());
  ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("wieder aufnehmen ?")) << s.screenText();
  s.sendKey("Right");
  s.sendKey("Enter");  // NEIN: a new game
  ASSERT_TRUE(s.waitFor("Pferderennsport für vier")) << s.screenText();
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("Ihnen übernommen werden?")) << s.screenText();
  s.sendKey("Enter");  // one player
  ASSERT_TRUE(s.waitFor("Name von Spieler  1")) << s.screenText();
  s.type("anna");
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("Wie soll Ihr Pferd")) << s.screenText();
  s.type("blitz");
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("EINGABEN OKAY?")) << s.screenText();
  s.sendKey("Enter");

  // The first day's status screen.
  ASSERT_TRUE(s.waitFor("Noch 6 Tag(e) bis zum Rennen.")) << s.screenText();
  ASSERT_TRUE(s.waitFor("BITTE WÄHLEN")) << s.screenText();
  EXPECT_EQ(s.text(2, 13, 4), "ANNA");
  EXPECT_EQ(s.text(5, 3, 23), "BARVERMÖGEN     100,000");
  EXPECT_EQ(s.text(5, 32, 48), "PFERD      EIN WE FORM KRA KON ST SP EN GES WEI ") << s.screenText();
  EXPECT_EQ(s.text(7, 32, 10), "BLITZ     ");
  EXPECT_EQ(s.text(7, 43, 36), " 0I 10I  5 I 50I 25I 0I 0I 0I 99I 0 ");
  EXPECT_EQ(s.text(19, 33, 40), "(1) TRAINING           (5) STALLUNG     ");

  // Six days: no action, then whatever the day brings: a charge to
  // acknowledge, the market or the auction to leave, or nothing.
  int daysLeft = 6;
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  for (;;) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << s.screenText();
    const std::string screen = s.screenText();
    const std::string dayText = "Noch " + std::to_string(daysLeft) + " Tag(e) bis zum Rennen.";
    if (has(screen, "P F E R D E R E N N E N")) break;
    if (has(screen, "BITTE WÄHLEN") && has(screen, dayText)) {
      ASSERT_TRUE(pressUntil(s, "0", [&](const std::string& now) {
        return !(has(now, "BITTE WÄHLEN") && has(now, dayText));
      })) << s.screenText();
      --daysLeft;
      continue;
    }
    if (has(screen, "P F E R D E M A R K T") && has(screen, "ZURÜCK")) {
      s.sendKey("Left");  // ZURÜCK
      ASSERT_TRUE(pressUntil(s, "Enter", [](const std::string& now) { return !has(now, "P F E R D E M A R K T"); }))
          << s.screenText();
      continue;
    }
    if (has(screen, "P F E R D E A U K T I O N") && has(screen, "ZURÜCK")) {
      s.sendKey("Left");
      ASSERT_TRUE(pressUntil(s, "Enter", [](const std::string& now) { return !has(now, "P F E R D E A U K T I O N"); }))
          << s.screenText();
      continue;
    }
    if (has(screen, "Bitte Taste drücken ...")) {
      ASSERT_FALSE(has(screen, "S C H U L D E N")) << screen;
      ASSERT_TRUE(pressUntil(s, "Space", [](const std::string& now) { return !has(now, "Bitte Taste drücken ..."); }))
          << s.screenText();
      continue;
    }
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(daysLeft, 0);

  // The announcement.
  EXPECT_EQ(s.text(9, 22, 32), "Melden Sie Ihre Pferde zum Start");
  ASSERT_TRUE(pressUntil(s, "Space", [](const std::string& now) { return has(now, "GROSSEN PREIS der ORMINA"); }))
      << s.screenText();
  const std::string prizeLine = s.text(20, 22, 40);
  ASSERT_EQ(prizeLine.substr(0, 14), "   ist mit DM ") << prizeLine;
  const int prize = std::stoi(prizeLine.substr(14));
  EXPECT_EQ(prize % 10000, 0);
  EXPECT_GE(prize, 100000);
  EXPECT_LE(prize, 1000000);
  EXPECT_EQ(prizeLine.substr(14 + std::to_string(prize).size(), 9), " dotiert.");
  ASSERT_TRUE(pressUntil(s, "Space", [](const std::string& now) { return has(now, "Startpositionen bekommen ?"); }))
      << s.screenText();
  s.sendKey("Right");  // FAVORITEN
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("entscheident sein?")) << s.screenText();
  s.sendKey("Right");  // ZUFALL
  s.sendKey("Enter");
  // The warm-up message stands only while the game is saved; then the race
  // entry takes the screen.
  ASSERT_TRUE(pressUntil(s, "Space", [](const std::string& now) { return !has(now, "entscheident sein?"); }))
      << s.screenText();

  // The saved game: written whole before the race entry starts.
  const auto file = folder.path() / playerFileName;
  std::string players;
  for (int i = 0; i < 100 && players.size() < 5u * playerRecordLength; ++i) {
    std::this_thread::sleep_for(50ms);
    players = readWholeFile(file);
  }
  ASSERT_EQ(players.size(), 5u * playerRecordLength);
  EXPECT_EQ(players[0], 'N');
  const GameState saved = loadGameState(Program::Management, folder.path());
  EXPECT_EQ(saved.continueFlag, ContinueFlag::GoOn);
  EXPECT_EQ(saved.raceCounter, 1);
  EXPECT_EQ(saved.playerCount, 1);
  EXPECT_EQ(saved.startRule, StartRule::Favourites);
  EXPECT_EQ(saved.advanceByChance, AdvanceRule::ByChance);
  EXPECT_EQ(saved.prizeUnits * 10000, prize);
  EXPECT_GE(saved.prizeUnits, 10);
  EXPECT_LE(saved.prizeUnits, 100);
  EXPECT_EQ(players.substr(1, 7), " 1  1FJ");
  // Nothing but the five fixed charges: 2000 + 5000 + 5000 + 2500.
  EXPECT_EQ(saved.player(1).cash, 85500);
  EXPECT_EQ(saved.player(1).name, padName("ANNA"));
  EXPECT_EQ(saved.horse(1, 1).name, padName("BLITZ"));
}

}  // namespace
}  // namespace korven
