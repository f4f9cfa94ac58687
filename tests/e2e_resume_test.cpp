// An interrupted ring in a real terminal. The race entry and the race day
// are stopped (Ctrl+C, or SIGKILL, which leaves no chance to tidy up) at
// the race entry's first screen, at the odds table, in the middle of the
// race and at the end question; after each stop a new start of KORVEN1 says
// that the race goes on and lands in the program that was stopped, with the
// files of its last save: the entries again from the first player, the
// race day again from the odds table with the bets asked again, and once
// the race has been run, the end question. A race that has been run is
// never run again.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/datafiles.h"
#include "common/gamestate.h"
#include "common/ring.h"
#include "common/screen.h"
#include "support/e2e.h"
#include "support/fixtures.h"
#include "support/ring_play.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using testing::has;
using testing::press;
using testing::pressWhenSettled;
using testing::settled;
using testing::TmuxSession;

constexpr const char* resumeText = "Das Rennen wurde unterbrochen und wird jetzt fortgesetzt.";

struct Stop {
  const char* label;
  int signal;
};
// Shown by its label in test lists and messages.
void PrintTo(const Stop& c, std::ostream* os) { *os << c.label; }

using Files = std::map<std::string, std::string>;

class EndToEndResume : public testing::EndToEndTest, public ::testing::WithParamInterface<Stop> {
 protected:
  // The game as the stable week's save leaves it: one player whose horse is
  // fit to race, the race announced.
  void weekSaved() {
    GameState st;
    std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}}};
    startNewGame(st, names, 1);
    st.horse(1, 1).condition = 60;
    st.raceCounter = 1;
    st.prizeUnits = 20;
    st.startRule = StartRule::Favourites;
    st.advanceByChance = AdvanceRule::ByValue;
    ASSERT_TRUE(saveForHandOver(st, Program::Management, NextProgram::RaceEntry, folder.path()));
  }

  static bool pressUntilShown(TmuxSession& s, const std::string& key, const std::string& text) {
    return pressWhenSettled(s, key, [&](const std::string& now) { return has(now, text); });
  }

  // Stops the program in the session the way this test's parameter says.
  void stopProgram(TmuxSession& s) {
    settled(s);
    if (GetParam().signal == SIGINT) {
      s.sendKey("C-c");
    } else {
      const pid_t pid = s.programPid();
      ASSERT_GT(pid, 0);
      ASSERT_EQ(::kill(pid, GetParam().signal), 0);
    }
    ASSERT_EQ(s.waitForExit(), 128 + GetParam().signal);
  }

  // A new start of KORVEN1: the message, with the files untouched, and
  // after a key the program that was stopped, showing the given text.
  void startAgainInto(TmuxSession& s, const Files& lastSave, const std::string& landing) {
    ASSERT_TRUE(s.waitFor(resumeText)) << s.screenText();
    EXPECT_EQ(s.text(7, 12, 57), resumeText);
    EXPECT_EQ(s.text(9, 12, 23), "Bitte Taste drücken ...");
    EXPECT_EQ(testing::filesIn(folder.path()), lastSave);
    ASSERT_TRUE(pressUntilShown(s, "Space", landing)) << s.screenText();
    EXPECT_EQ(testing::filesIn(folder.path()), lastSave);
  }

  // From the odds table, with no bet, into the race.
  void noBet(TmuxSession& s) {
    ASSERT_TRUE(s.waitFor("Welche Wettform möchten Sie, ANNA")) << s.screenText();
    settled(s);
    for (int i = 0; i < 3; ++i) s.sendKey("Down");  // KEINE WETTE
    ASSERT_TRUE(pressUntilShown(s, "Enter", "PFERD      K KR KO ST SP EN")) << s.screenText();
  }

  // The rest of the race, the result and the settlement: every screen
  // taken with a key up to the end question.
  void toTheEndQuestion(TmuxSession& s) {
    ASSERT_NO_FATAL_FAILURE(testing::playRace(s, 0, questions));
    for (int i = 0; i < 10; ++i) {
      const std::string screen = settled(s);
      if (has(screen, "Stelle beenden? (J)a (N)ein")) return;
      ASSERT_TRUE(press(s, "Space", screen)) << s.screenText();
    }
    FAIL() << "no end question\n" << s.screenText();
  }

  std::string oddsTable(TmuxSession& s) {
    settled(s);
    std::string rows;
    for (int row = 1; row <= 16; ++row) rows += s.text(row, 1, 80) + "\n";
    return rows;
  }

  int questions = 0;
};

TEST_P(EndToEndResume, EveryStopOfTheRaceIsTakenUpAgain) {
  ASSERT_NO_FATAL_FAILURE(weekSaved());
  const Files weekSave = testing::filesIn(folder.path());

  // The race entry's first screen.
  {
    TmuxSession s(options());
    ASSERT_NO_FATAL_FAILURE(startAgainInto(s, weekSave, "Bitte wählen Sie Ihr Pferd"));
    ASSERT_NO_FATAL_FAILURE(stopProgram(s));
    EXPECT_EQ(testing::filesIn(folder.path()), weekSave);
  }

  // Taken up from its first player, the horse not yet counted; then the
  // race entry saves and the race day stops at its odds table.
  Files entrySave;
  std::string odds;
  {
    TmuxSession s(options());
    ASSERT_NO_FATAL_FAILURE(startAgainInto(s, weekSave, "Bitte wählen Sie Ihr Pferd"));
    settled(s);
    EXPECT_EQ(s.text(5, 5, 4), "ANNA");
    EXPECT_EQ(s.text(7, 32, 13), "BLITZ       0") << "the race entry starts from the week's save";
    ASSERT_TRUE(pressUntilShown(s, "Enter", "Bitte wählen Sie den Jockey")) << s.screenText();
    ASSERT_TRUE(pressUntilShown(s, "Enter", "W E T T Q U O T E N")) << s.screenText();
    ASSERT_TRUE(s.waitFor("Welche Wettform möchten Sie, ANNA")) << s.screenText();
    entrySave = testing::filesIn(folder.path());
    EXPECT_EQ(dueProgram(folder.path()), NextProgram::RaceDay);
    EXPECT_EQ(loadGameState(Program::RaceDay, folder.path()).horse(1, 1).racesRun, 1);
    odds = oddsTable(s);
    ASSERT_NO_FATAL_FAILURE(stopProgram(s));
    EXPECT_EQ(testing::filesIn(folder.path()), entrySave);
  }

  // The same odds table again, the bet asked again; stopped in the middle
  // of the race.
  {
    TmuxSession s(options());
    ASSERT_NO_FATAL_FAILURE(startAgainInto(s, entrySave, "W E T T Q U O T E N"));
    EXPECT_EQ(oddsTable(s), odds);
    ASSERT_NO_FATAL_FAILURE(noBet(s));
    ASSERT_NO_FATAL_FAILURE(testing::playRace(s, 8, questions));
    ASSERT_FALSE(has(s.screenText(), "RENNEN BEENDET")) << s.screenText();
    ASSERT_NO_FATAL_FAILURE(stopProgram(s));
    EXPECT_EQ(testing::filesIn(folder.path()), entrySave);
  }

  // Again from the odds table; the whole race, then stopped at the end
  // question: the race was settled and saved the moment it ended.
  Files settledSave;
  {
    TmuxSession s(options());
    ASSERT_NO_FATAL_FAILURE(startAgainInto(s, entrySave, "W E T T Q U O T E N"));
    ASSERT_NO_FATAL_FAILURE(noBet(s));
    ASSERT_NO_FATAL_FAILURE(toTheEndQuestion(s));
    settledSave = testing::filesIn(folder.path());
    EXPECT_NE(settledSave, entrySave);
    EXPECT_EQ(dueRecord(folder.path())->lines, RecordLines{"FRAGE"});
    ASSERT_NO_FATAL_FAILURE(stopProgram(s));
    EXPECT_EQ(testing::filesIn(folder.path()), settledSave);
  }

  // Once more: straight to the end question, the race is not run again.
  // After the kill that is all: going on is the same after either stop.
  TmuxSession s(options());
  ASSERT_NO_FATAL_FAILURE(startAgainInto(s, settledSave, "Stelle beenden? (J)a (N)ein"));
  if (GetParam().signal != SIGINT) return;

  // After Ctrl+C the players go on: the race day saves, the week follows,
  // and from then on the race is never run again. Stopped in the week, a
  // new start goes straight into it.
  ASSERT_TRUE(pressUntilShown(s, "n", "Noch 6 Tag(e) bis zum Rennen.")) << s.screenText();
  EXPECT_EQ(dueProgram(folder.path()), NextProgram::Management);
  const GameState after = loadGameState(Program::Management, folder.path());
  EXPECT_EQ(after.continueFlag, ContinueFlag::GoOn);
  EXPECT_EQ(after.horse(1, 1).racesRun, 1) << "the race counted once";
  ASSERT_NO_FATAL_FAILURE(stopProgram(s));

  TmuxSession again(options());
  ASSERT_TRUE(again.waitFor("Noch 6 Tag(e) bis zum Rennen.")) << again.screenText();
  EXPECT_FALSE(has(again.screenText(), resumeText));
  EXPECT_FALSE(has(again.screenText(), "M A R V E N T A"));
  RecordProperty("raceQuestions", questions);
}

INSTANTIATE_TEST_SUITE_P(Stops, EndToEndResume,
                         ::testing::Values(Stop{"CtrlC", SIGINT}, Stop{"SIGKILL", SIGKILL}),
                         [](const ::testing::TestParamInfo<Stop>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korven
