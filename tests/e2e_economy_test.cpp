// KORVEN1 in a real terminal: one player takes every main-menu action once,
// six of them in one week and the vet on the first day of the next run,
// and the saved game shows what they did.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "common/datafiles.h"
#include "common/gamestate.h"
#include "common/numbers.h"
#include "common/ring.h"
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

class EndToEndEconomy : public testing::EndToEndTest {
 protected:
  // A stable after a race day: own ground of one unit, so that training
  // needs no rent, and cash enough that no debts come up.
  void prepareSavedGame() {
    GameState st;
    st.continueFlag = ContinueFlag::GoOn;
    st.raceCounter = 1;
    st.playerCount = 1;
    st.startRule = StartRule::Favourites;
    st.advanceByChance = AdvanceRule::ByChance;
    st.prizeUnits = 10;
    setNewStable(st, 1);
    Player& pl = st.player(1);
    pl.name = padName("ANNA");
    pl.cash = 2000000;
    pl.groundUnits = 1;
    Horse& h = st.horse(1, 1);
    h.name = padName("BLITZ");
    h.health = 80;
    ASSERT_TRUE(saveGameState(st, Program::RaceDay, folder.path()));
  }

  static bool pressUntilGone(TmuxSession& s, const std::string& key, const std::string& text) {
    return pressUntil(s, key, [&](const std::string& now) { return !has(now, text); });
  }
  static bool pressUntilShown(TmuxSession& s, const std::string& key, const std::string& text) {
    return pressUntil(s, key, [&](const std::string& now) { return has(now, text); });
  }

  // Whatever the day brings after the action: a charge to acknowledge, the
  // market or the auction to leave. Returns at the next main menu or at the
  // race announcement.
  static void dayEvent(TmuxSession& s, const std::string& nextDay) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << s.screenText();
      const std::string screen = s.screenText();
      if (has(screen, "P F E R D E R E N N E N")) return;
      if (has(screen, "BITTE WÄHLEN") && has(screen, nextDay)) return;
      for (const char* title : {"P F E R D E M A R K T", "P F E R D E A U K T I O N"}) {
        if (has(screen, title) && has(screen, "ZURÜCK")) {
          s.sendKey("Left");  // ZURÜCK
          ASSERT_TRUE(pressUntilGone(s, "Enter", title)) << s.screenText();
        }
      }
      if (has(screen, "Bitte Taste drücken ...")) {
        ASSERT_FALSE(has(screen, "S C H U L D E N")) << screen;
        ASSERT_TRUE(pressUntilGone(s, "Space", "Bitte Taste drücken ...")) << s.screenText();
        continue;
      }
      std::this_thread::sleep_for(50ms);
    }
  }

  static std::string dayText(int daysLeft) { return "Noch " + std::to_string(daysLeft) + " Tag(e) bis zum Rennen."; }

  // The main menu of the day, then the action key.
  static void chooseAction(TmuxSession& s, int daysLeft, const std::string& key, const std::string& firstScreen) {
    ASSERT_TRUE(s.waitFor(dayText(daysLeft))) << s.screenText();
    ASSERT_TRUE(s.waitFor("BITTE WÄHLEN")) << s.screenText();
    ASSERT_TRUE(pressUntilShown(s, key, firstScreen)) << s.screenText();
  }

};

TEST_F(EndToEndEconomy, EveryMainMenuActionOnce) {
  prepareSavedGame();
  bool hiredJockey = false;
  bool newTrainer = false;
  {
    TmuxSession s(options());

    // (1) TRAINING: a condition training of the one horse on the own ground.
    chooseAction(s, 6, "1", "Bitte geben Sie die Art des Trainings an:");
    ASSERT_TRUE(pressUntilShown(s, "2", "Wählen Sie ein Pferd aus.")) << s.screenText();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitFor("Bitte Taste drücken.")) << s.screenText();
    ASSERT_TRUE(pressUntilGone(s, "Space", "Bitte Taste drücken.")) << s.screenText();
    dayEvent(s, dayText(5));

    // (2) JOCKEY: hire one if one is free.
    chooseAction(s, 5, "2", "Möchten Sie einen Jockey");
    s.sendKey("Enter");  // VERPFLICHTEN
    ASSERT_TRUE(s.waitFor("Zur Zeit ist kein Jockey frei.", 2s) || s.waitFor("Wollen Sie ihn verpflichten?", 2s))
        << s.screenText();
    if (has(s.screenText(), "Wollen Sie ihn verpflichten?")) {
      hiredJockey = true;
      s.sendKey("Enter");  // JA
      ASSERT_TRUE(s.waitFor("Bitte Taste drücken ...")) << s.screenText();
    }
    ASSERT_TRUE(pressUntilGone(s, "Space", "J O C K E Y")) << s.screenText();
    dayEvent(s, dayText(4));

    // (3) TRAINER: take the new one if one is free.
    chooseAction(s, 4, "3", "T R A I N E R");
    ASSERT_TRUE(s.waitFor("Zur Zeit ist kein Trainer frei.", 2s) || s.waitFor("Wollen Sie ihn verpflichten?", 2s))
        << s.screenText();
    if (has(s.screenText(), "Wollen Sie ihn verpflichten?")) {
      newTrainer = true;
      EXPECT_TRUE(has(s.screenText(), "Eine Entlassung kostet Sie DM  20000")) << s.screenText();
      s.sendKey("Enter");
      ASSERT_TRUE(s.waitFor("Bitte Taste drücken.")) << s.screenText();
    }
    ASSERT_TRUE(pressUntilGone(s, "Space", "T R A I N E R")) << s.screenText();
    dayEvent(s, dayText(3));

    // (4) TRAININGSGELÄNDE and (5) STALLUNG: one unit each.
    chooseAction(s, 3, "4", "Um wieviele Einheiten soll das Gelände");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitFor("Bitte Taste drücken.")) << s.screenText();
    EXPECT_EQ(s.text(7, 3, 19), "TRAININGSGELÄNDE  2");
    ASSERT_TRUE(pressUntilGone(s, "Space", "Bitte Taste drücken.")) << s.screenText();
    dayEvent(s, dayText(2));

    chooseAction(s, 2, "5", "Um wieviele Einheiten sollen die Stallungen");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitFor("Bitte Taste drücken.")) << s.screenText();
    EXPECT_EQ(s.text(8, 3, 19), "STALLUNGEN        3");
    ASSERT_TRUE(pressUntilGone(s, "Space", "Bitte Taste drücken.")) << s.screenText();
    dayEvent(s, dayText(1));

    // (6) WEIDE: the horse for two days.
    chooseAction(s, 1, "6", "Welches Pferd soll zur Erholung auf die Weide?");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitFor("Geben Sie bitte die Anzahl der Tage an.")) << s.screenText();
    s.sendKey("Right");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitFor("Bitte Taste drücken.")) << s.screenText();
    EXPECT_EQ(s.text(7, 76, 3), " 2 ") << s.screenText();
    ASSERT_TRUE(pressUntilGone(s, "Space", "Bitte Taste drücken.")) << s.screenText();
    dayEvent(s, "no further day");

    // The announcement with both rules, then the save and the race entry.
    ASSERT_TRUE(pressUntilShown(s, "Space", "Startpositionen bekommen ?")) << s.screenText();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitFor("entscheident sein?")) << s.screenText();
    s.sendKey("Enter");
    ASSERT_TRUE(pressUntilGone(s, "Space", "entscheident sein?")) << s.screenText();
    GameState saved;
    for (int i = 0; i < 100; ++i) {
      saved = loadGameState(Program::Management, folder.path());
      if (saved.raceCounter == 2) break;
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(saved.raceCounter, 2);
    const Player& pl = saved.player(1);
    const Horse& h = saved.horse(1, 1);
    EXPECT_EQ(pl.groundUnits, 2);
    EXPECT_EQ(pl.stableUnits, 3);
    EXPECT_LE(pl.cash, 2000000 - 1000000 - (newTrainer ? 20000 : 0));
    EXPECT_GT(pl.cash, 0);
    EXPECT_EQ(pl.jockeyCount, hiredJockey ? 2 : 1);
    if (hiredJockey) {
      EXPECT_GE(saved.jockey(1, 2).value, 1);
    }
    if (!newTrainer) {
      EXPECT_EQ(pl.trainerValue, 10);
    }
    EXPECT_GE(h.condition, 26);  // 1 to 5 points from a trainer of value 10
    EXPECT_LE(h.condition, 30);
    // On pasture on day 6: one day of the two is over.
    EXPECT_EQ(h.pastureDays, 1);
    EXPECT_EQ(h.strength, 55);
  }

  // (7) TIERARZT on the first day of the next run, for the one horse. The
  // race between is not this test's: the saved game goes on as the race
  // day leaves it after "N", so KORVEN1 comes next and not the race entry.
  {
    GameState st = loadGameState(Program::RaceDay, folder.path());
    st.continueFlag = ContinueFlag::GoOn;
    ASSERT_TRUE(saveForHandOver(st, Program::RaceDay, NextProgram::Management, folder.path()));
  }
  TmuxSession s(options());
  ASSERT_TRUE(s.waitFor(dayText(6))) << s.screenText();
  const GameState before = loadGameState(Program::Management, folder.path());
  chooseAction(s, 6, "7", "Die Behandlung der Tiere kostet Sie DM  5000");
  // The price is taken at once and shown in the property panel.
  EXPECT_EQ(s.text(5, 16, 10), formatPattern("##,###,###", {before.player(1).cash - 5000})) << s.screenText();
  ASSERT_TRUE(pressUntilGone(s, "Space", "T I E R A R Z T")) << s.screenText();
}

}  // namespace
}  // namespace korven
