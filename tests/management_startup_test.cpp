/*
 * Tests the way from program start to a running game: the title, the question about resuming a
 * saved game, the introduction, the number of players and the entry of names. startUp reads its
 * keys from a MemoryConsole, so a test queues them beforehand in the order of the screens. If the
 * script ends early, startUp throws while waiting and the current screen can be read; with a
 * complete script it returns and the game state is checked. A saved game with flag N skips all
 * these screens.
 */
#include <gtest/gtest.h>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "management/context.h"
#include "support/fixtures.h"

namespace korven {
namespace {

using testing::TestEnv;

// Holds one console, one data folder and one context per test. A test that needs a second run, or
// runs several cases, builds another TestEnv with its own context instead of continuing after an
// interrupted run.
class StartUp : public ::testing::Test {
 protected:
  // Must stay declared before ctx and con, because members are initialised in declaration order
  // and both are built from it.
  TestEnv t;
  ManagementContext ctx{t.env};
  MemoryConsole& con = t.console;

  // Runs the start-up until it waits for a key the script does not have,
  // so the screen of that moment can be read.
  void runUntilKeysRunOut() { EXPECT_THROW(startUp(ctx), KeyScriptExhausted); }

  // Writes a save into the folder that ctx works with, so it must be called before startUp. Four
  // names are always supplied, and players tells startNewGame how many take part.
  void saveGame(char flag, int players) {
    GameState s;
    std::array<NewPlayer, maxPlayers> names{{{"ANNA", "BLITZ"}, {"BERT", "DONNER"}, {"CARLA", "WIND"}, {"DORA", "STURM"}}};
    startNewGame(s, names, players);
    s.continueFlag = decodeContinueFlag(flag);
    // A failed ASSERT only leaves this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(saveGameState(s, Program::RaceDay, t.env.folder));
  }

  void pressRight() { con.key(keys::extended(keys::right)); }
  // Title, NEIN to the resume question, the introduction, n players.
  void toNamesScreen(int players) {
    con.enter();
    pressRight();
    con.enter();
    con.enter();
    // The choice starts on 1, so four players need three steps to the right.
    for (int i = 1; i < players; ++i) pressRight();
    con.enter();
  }
  void typeLine(std::string_view utf8) {
    con.typeText(utf8);
    con.enter();
  }
  // Foreground first, then background: the (7, 1) of the title page is light grey on blue.
  std::pair<int, int> colours(int row, int column) { return con.colours(row, column); }
};

TEST_F(StartUp, TitleShowsFiveNestedFramesOnBlue) {
  runUntilKeysRunOut();
  // Rows are joined by line breaks and their trailing blanks are dropped, which is why the four
  // empty rows 1 to 4 further down read as just three line breaks.
  EXPECT_EQ(con.rowsText(5, 20),
            "                   ┌────────────────────────────────────────┐\n"
            "                   │┌──────────────────────────────────────┐│\n"
            "                   ││┌────────────────────────────────────┐││\n"
            "                   │││┌──────────────────────────────────┐│││\n"
            "                   ││││┌────────────────────────────────┐││││\n"
            "                   │││││                                │││││\n"
            "                   │││││     M A R V E N T A            │││││\n"
            "                   │││││          Version 1.2           │││││\n"
            "                   │││││                                │││││\n"
            "                   │││││                                │││││\n"
            "                   │││││                                │││││\n"
            "                   ││││└────────────────────────────────┘││││\n"
            "                   │││└──────────────────────────────────┘│││\n"
            "                   ││└────────────────────────────────────┘││\n"
            "                   │└──────────────────────────────────────┘│\n"
            "                   └────────────────────────────────────────┘");
  EXPECT_EQ(con.rowsText(1, 4), "\n\n\n");
  EXPECT_EQ(colours(1, 1), (std::pair{7, 1}));
  EXPECT_EQ(colours(25, 80), (std::pair{7, 1}));
  // Frame c is drawn in colour c and lies one cell further in on every side than the one before.
  // Frame 1 runs from (5, 20) to (20, 61), frame 5 from (9, 24) to (16, 57).
  for (int c = 1; c <= 5; ++c) {
    EXPECT_EQ(colours(4 + c, 19 + c), (std::pair{c, 0})) << "frame " << c;
    EXPECT_EQ(colours(21 - c, 62 - c), (std::pair{c, 0})) << "frame " << c;
  }
  EXPECT_EQ(colours(13, 40), (std::pair{5, 0}));  // the innermost frame blanked its inside
  EXPECT_EQ(colours(11, 30), (std::pair{7, 0}));
  EXPECT_EQ(colours(12, 45), (std::pair{7, 0}));
}

TEST_F(StartUp, ResumeQuestionWithJaSelected) {
  // Nothing has been saved here, yet the question appears: a missing save is reported only after
  // JA.
  con.enter();
  runUntilKeysRunOut();
  EXPECT_EQ(con.rowsText(5, 13),
            "                  ┌────────────────────────────────────────┐\n"
            "                  │                                        │\n"
            "                  │   Möchten Sie ein gespeichertes Spiel  │\n"
            "                  │                                        │\n"
            "                  │            wieder aufnehmen ?          │\n"
            "                  │                                        │\n"
            "                  │               JA        NEIN           │\n"
            "                  │                                        │\n"
            "                  └────────────────────────────────────────┘");
  // The blue of the title page is gone; around the box the screen is black.
  EXPECT_EQ(colours(1, 1), (std::pair{7, 0}));
  EXPECT_EQ(colours(5, 19), (std::pair{0, 3}));
  EXPECT_EQ(colours(7, 22), (std::pair{0, 3}));
  // The selected answer is shown inverted over its full width with blanks, columns 33 to 38.
  // Column 39 already has the normal colours.
  EXPECT_EQ(colours(11, 33), (std::pair{0, 7}));  // "  JA  " selected
  EXPECT_EQ(colours(11, 38), (std::pair{0, 7}));
  EXPECT_EQ(colours(11, 44), (std::pair{7, 0}));  // " NEIN "
  EXPECT_EQ(colours(11, 39), (std::pair{7, 0}));
}

TEST_F(StartUp, FlagNGoesStraightOnWithoutAKey) {
  saveGame('N', 3);
  startUp(ctx);
  // No key at all may be read, so not even the title page waits.
  EXPECT_EQ(con.keysRead(), 0);
  EXPECT_EQ(ctx.state.playerCount, 3);
  // A name that comes back from the file is compared in its padded form, while names typed during
  // the start-up are compared without padding.
  EXPECT_EQ(ctx.state.player(3).name, padName("CARLA"));
}

TEST_F(StartUp, OtherFlagsShowTheTitleAndJaResumes) {
  for (char flag : {'J', ' '}) {
    SCOPED_TRACE(std::string("flag '") + flag + "'");
    // A fresh environment for each flag, so neither keys nor the save of the previous case carry
    // over.
    TestEnv env;
    ManagementContext c{env.env};
    GameState s;
    std::array<NewPlayer, maxPlayers> names{{{"ANNA", "BLITZ"}, {"BERT", "DONNER"}}};
    startNewGame(s, names, 2);
    s.continueFlag = decodeContinueFlag(flag);
    ASSERT_TRUE(saveGameState(s, Program::RaceDay, env.env.folder));
    env.console.enter();  // title
    // JA is preselected, so Enter alone accepts it.
    env.console.enter();  // JA
    startUp(c);
    EXPECT_EQ(env.console.keysLeft(), 0u);
    EXPECT_EQ(c.state.playerCount, 2);
    EXPECT_EQ(c.state.horse(2, 1).name, padName("DONNER"));
  }
}

TEST_F(StartUp, JaWithoutASavedGameSaysSoAndStartsANewGame) {
  con.enter();
  con.enter();  // JA
  runUntilKeysRunOut();
  // Below the resume box, whose frame stays whole.
  EXPECT_EQ(con.text(13, 19, 42), "└────────────────────────────────────────┘");
  // One blank row separates the box, which ends on row 13, from the message.
  EXPECT_EQ(con.text(14, 19, 42), std::string(42, ' '));
  EXPECT_EQ(con.text(15, 22, 30), "Es ist kein Spiel gespeichert.");
  EXPECT_EQ(con.text(16, 22, 23), "Bitte Taste drücken ...");
  EXPECT_EQ(colours(15, 22), (std::pair{14, 0}));

  // The first run was broken off at the message. A second one from the beginning, with a complete
  // script, shows that the message leads on to a new game.
  TestEnv env;
  ManagementContext c{env.env};
  // After the message the path is the same as after NEIN: the introduction follows, then the
  // number of players.
  for (int i = 0; i < 4; ++i) env.console.enter();  // title, JA, message, introduction
  env.console.enter();                              // one player
  for (const char* line : {"anna", "blitz"}) {
    env.console.typeText(line);
    env.console.enter();
  }
  env.console.enter();  // EINGABEN OKAY? JA
  startUp(c);
  EXPECT_EQ(env.console.keysLeft(), 0u);
  EXPECT_EQ(c.state.playerCount, 1);
  EXPECT_EQ(c.state.player(1).name, "ANNA");
}

TEST_F(StartUp, IntroductionOnLightGrey) {
  con.enter();
  pressRight();
  con.enter();
  runUntilKeysRunOut();
  EXPECT_EQ(con.rowsText(5, 13),
            "                  ┌────────────────────────────────────────┐\n"
            "                  │                                        │\n"
            "                  │    Ein Strategiespiel rund um den      │\n"
            "                  │                                        │\n"
            "                  │       Pferderennsport für vier         │\n"
            "                  │                                        │\n"
            "                  │    wett- und rennhungrige Spieler      │\n"
            "                  │                                        │\n"
            "                  └────────────────────────────────────────┘");
  EXPECT_EQ(colours(1, 1), (std::pair{0, 7}));
  EXPECT_EQ(colours(9, 30), (std::pair{0, 3}));
  // The question about the players must not be there yet; it appears only after another key.
  EXPECT_EQ(con.rowsText(14, 25), "\n\n\n\n\n\n\n\n\n\n\n");
}

TEST_F(StartUp, NumberOfPlayersBelowTheIntroduction) {
  con.enter();
  pressRight();
  con.enter();
  con.enter();
  pressRight();
  pressRight();
  runUntilKeysRunOut();
  EXPECT_EQ(con.rowsText(14, 21),
            "                  ┌────────────────────────────────────────┐\n"
            "                  │       Wieviel Spieler sollen von       │\n"
            "                  │                                        │\n"
            "                  │        Ihnen übernommen werden?        │\n"
            "                  │                                        │\n"
            "                  │                                        │\n"
            "                  │              1   2   3   4             │\n"
            "                  └────────────────────────────────────────┘");
  EXPECT_EQ(colours(14, 19), (std::pair{3, 1}));
  EXPECT_EQ(colours(15, 22), (std::pair{3, 1}));
  EXPECT_EQ(colours(20, 33), (std::pair{7, 0}));
  // Each number takes three cells with one between them, so number n starts at column 33 + 4 x (n
  // - 1). For 3 that is column 41, for 4 column 45.
  EXPECT_EQ(colours(20, 41), (std::pair{0, 7}));  // " 3 " after two steps right
  EXPECT_EQ(colours(20, 45), (std::pair{7, 0}));
  EXPECT_EQ(con.text(7, 21, 33), "   Ein Strategiespiel rund um den");  // the introduction stays
}

TEST_F(StartUp, NamesScreenForOnePlayer) {
  toNamesScreen(1);
  typeLine("anna");
  typeLine("blitz");
  runUntilKeysRunOut();
  // The fields show the names as typed; the capitals appear only in the game state. A player's
  // name has room for 12 characters, a horse's for 20.
  EXPECT_EQ(con.rowsText(1, 25),
            "\n\n\n\n\n"
            "    ┌──────────────────────────────────────────────────────────────────────┐\n"
            "    │                                                                      │\n"
            "    │    Bitte geben Sie nun die Namen der Spieler und Pferde ein:         │\n"
            "    │                                                                      │\n"
            "    │    Name von Spieler  1 : <anna        >                              │\n"
            "    │    Wie soll Ihr Pferd heißen : <blitz               >                │\n"
            "    │                                                                      │\n"
            "    │                                                                      │\n"
            "    │    EINGABEN OKAY?           JA        NEIN                           │\n"
            "    │                                                                      │\n"
            "    └──────────────────────────────────────────────────────────────────────┘\n"
            "\n\n\n\n\n\n\n\n");
  EXPECT_EQ(colours(1, 1), (std::pair{7, 1}));
  EXPECT_EQ(colours(6, 5), (std::pair{7, 0}));
  EXPECT_EQ(colours(10, 33), (std::pair{7, 0}));
  EXPECT_EQ(colours(14, 9), (std::pair{4, 7}));   // " EINGABEN OKAY?"
  EXPECT_EQ(colours(14, 23), (std::pair{4, 7}));
  EXPECT_EQ(colours(14, 33), (std::pair{0, 7}));  // JA selected
  EXPECT_EQ(colours(14, 44), (std::pair{7, 0}));
}

// Each further player adds two rows. With one player the confirmation is on row 14 and the frame
// ends on row 16; with four they move by 3 x 2 rows to 20 and 22.
TEST_F(StartUp, NamesScreenForFourPlayers) {
  toNamesScreen(4);
  const char* lines[] = {"anna", "blitz", "bert", "donner", "carla", "wind", "dora", "sturm"};
  for (const char* l : lines) typeLine(l);
  // The screen as it stands at the confirmation, then JA.
  con.setKeySource([this] {
    EXPECT_EQ(con.text(6, 5, 1), "┌");
    EXPECT_EQ(con.text(22, 5, 1), "└");
    EXPECT_EQ(con.text(22, 76, 1), "┘");
    EXPECT_EQ(con.rowsText(23, 25), "\n\n");
    EXPECT_EQ(con.text(16, 10, 36), "Name von Spieler  4 : <dora        >");
    EXPECT_EQ(con.text(17, 10, 50), "Wie soll Ihr Pferd heißen : <sturm               >");
    EXPECT_EQ(con.text(20, 9, 15), " EINGABEN OKAY?");
    EXPECT_EQ(con.text(20, 33, 17), "  JA        NEIN ");
    EXPECT_EQ(colours(20, 9), (std::pair{4, 7}));
    EXPECT_EQ(colours(20, 33), (std::pair{0, 7}));
    return keys::plain(keys::enter);
  });
  startUp(ctx);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(ctx.state.playerCount, 4);
  EXPECT_EQ(ctx.state.raceCounter, 0);
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(ctx.state.player(p).horseCount, 1) << p;
    EXPECT_EQ(ctx.state.player(p).cash, 100000) << p;
  }
  EXPECT_EQ(ctx.state.player(2).name, "BERT");
  EXPECT_EQ(ctx.state.horse(4, 1).name, "STURM");
}

TEST_F(StartUp, NamesBecomeCapitalsButUmlautsStay) {
  toNamesScreen(1);
  typeLine("häns 2");
  typeLine("blitz, der öde");
  con.enter();
  startUp(ctx);
  // Only ä and ö keep their case; the letters around them change, and digits, blanks and commas
  // pass through. The expected text is converted because the state holds names in code page 437.
  EXPECT_EQ(ctx.state.player(1).name, utf8ToCp437("HäNS 2"));
  EXPECT_EQ(ctx.state.horse(1, 1).name, utf8ToCp437("BLITZ, DER öDE"));
}

TEST_F(StartUp, EmptyNamesAreAskedAgain) {
  toNamesScreen(1);
  typeLine("   ");  // only blanks: asked again
  con.enter();      // nothing at all: asked again
  typeLine("anna");
  con.enter();      // horse name empty: asked again
  runUntilKeysRunOut();
  // The two rejected entries left no trace: the name stands in the row of player 1, and the
  // horse's field is still empty.
  EXPECT_EQ(con.text(10, 10, 36), "Name von Spieler  1 : <anna        >");
  EXPECT_EQ(con.text(11, 10, 50), "Wie soll Ihr Pferd heißen : <                    >");
  EXPECT_EQ(con.cursorRow(), 11);
  // The label starts in column 10 and takes 29 characters up to and including the bracket, so the
  // field begins in column 39.
  EXPECT_EQ(con.cursorColumn(), 39);
  EXPECT_EQ(con.text(14, 9, 15), "               ");  // not yet confirmed

}

// The same entries as above, but carried through to the end: a rejected entry uses up neither a
// player nor a horse, so ANNA and BLITZ end up together.
TEST_F(StartUp, EmptyNamesDoNotCount) {
  toNamesScreen(1);
  typeLine("   ");
  con.enter();
  typeLine("anna");
  con.enter();
  typeLine("blitz");
  con.enter();  // JA
  startUp(ctx);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(ctx.state.player(1).name, "ANNA");
  EXPECT_EQ(ctx.state.horse(1, 1).name, "BLITZ");
}

TEST_F(StartUp, NeinAtTheConfirmationDiscardsEveryName) {
  toNamesScreen(2);
  typeLine("anna");
  typeLine("blitz");
  typeLine("bert");
  typeLine("donner");
  pressRight();
  con.enter();  // NEIN
  runUntilKeysRunOut();
  // The names screen anew, with empty fields and the cursor in the first.
  EXPECT_EQ(con.text(10, 10, 36), "Name von Spieler  1 : <            >");
  // The label for the horse is missing as well, because it is written only after the player's name
  // has been entered.
  EXPECT_EQ(con.rowsText(11, 16), "    │                                                                      │\n"
                                  "    │                                                                      │\n"
                                  "    │                                                                      │\n"
                                  "    │                                                                      │\n"
                                  "    │                                                                      │\n"
                                  "    │                                                                      │");
  EXPECT_EQ(con.cursorRow(), 10);
  EXPECT_EQ(con.cursorColumn(), 33);

  // Plays the same refusal in a fresh environment, this time with a second set of names, to see
  // what ends up in the game.
  TestEnv env;
  ManagementContext c{env.env};
  MemoryConsole& k = env.console;
  k.enter();
  k.key(keys::extended(keys::right));
  k.enter();
  k.enter();
  k.key(keys::extended(keys::right));
  k.enter();
  for (const char* line : {"anna", "blitz", "bert", "donner"}) {
    k.typeText(line);
    k.enter();
  }
  k.key(keys::extended(keys::right));
  k.enter();  // NEIN
  // Names follow directly after NEIN, without a new question about the number of players; the two
  // chosen before still hold.
  for (const char* line : {"carla", "wind", "dora", "sturm"}) {
    k.typeText(line);
    k.enter();
  }
  k.enter();  // JA
  startUp(c);
  // Leftover keys would mean that startUp had returned before the second set of names was read in
  // full.
  EXPECT_EQ(k.keysLeft(), 0u);
  EXPECT_EQ(c.state.playerCount, 2);
  EXPECT_EQ(c.state.player(1).name, "CARLA");
  EXPECT_EQ(c.state.horse(1, 1).name, "WIND");
  EXPECT_EQ(c.state.player(2).name, "DORA");
  EXPECT_EQ(c.state.horse(2, 1).name, "STURM");
}

}  // namespace
}  // namespace korven
