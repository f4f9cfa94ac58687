// KORVEN1 in English in a real terminal, chosen as the launcher chooses it
// (LANGUAGE=en): the stable screen, and the messages the terminal gives
// before and after the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/datafiles.h"
#include "common/ring.h"
#include "common/screen.h"
#include "support/e2e.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using testing::has;
using testing::TmuxSession;

class EndToEndEnglish : public testing::EndToEndTest {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    if (IsSkipped()) return;
    GameState s;
    std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}}};
    startNewGame(s, names, 1);
    ASSERT_TRUE(
        saveProgress(s, Program::Management, ContinueFlag::GoOn, NextProgram::Management, {"WOCHE 1 1 0 000000"}, folder.path()));
  }
  TmuxSession::Options english() {
    TmuxSession::Options o = options();
    o.runUnder = "env LANGUAGE=en";
    return o;
  }
};

TEST_F(EndToEndEnglish, TheStableScreenAndASecondCopyRefusedInEnglish) {
  TmuxSession s(english());
  ASSERT_TRUE(s.waitFor("PLEASE CHOOSE")) << s.screenText();
  EXPECT_EQ(s.text(2, 32, 48), "         6 days to the race.                    ");
  EXPECT_EQ(s.text(5, 3, 23), "CASH            100,000");
  EXPECT_EQ(s.text(5, 32, 48), "HORSE    RUNS VAL FORM STR CON ST SP ES HEA PAS ");
  EXPECT_EQ(s.text(22, 33, 40), "(4) TRAINING GROUND    (0) NO ACTION    ");

  // The first copy holds the folder while it waits at the main menu.
  TmuxSession second(english());
  EXPECT_EQ(second.waitForExit(), 5);
  EXPECT_TRUE(has(second.screenText(), "This game is already being played in another window.\nFolder: " +
                                           fs::canonical(folder.path()).string() +
                                           "\nPlay on there, or start another game: korven FOLDER"))
      << second.screenText();
}

TEST_F(EndToEndEnglish, WithoutAKeyboardTheGameEndsSayingSoInEnglish) {
  TmuxSession::Options o = english();
  o.input = TmuxSession::Input::DevNull;
  TmuxSession s(o);
  EXPECT_EQ(s.waitForExit(), 3);
  EXPECT_TRUE(has(s.screenText(), "The game has ended: there is no keyboard.\nThe last saved game is kept."))
      << s.screenText();
}

}  // namespace
}  // namespace korven
