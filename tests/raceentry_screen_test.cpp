// The entry screen on the in-memory console: frames, texts, colours and the
// horse lines, and the horse menu drawn over it.
#include <gtest/gtest.h>

#include "raceentry/context.h"
#include "support/raceentry_setup.h"

namespace korven {
namespace {

using testing::coloursOf;
using testing::textOf;

class EntryScreenTest : public ::testing::Test {
 protected:
  EntryScreenTest() {
    ctx.state = testing::announcedGame(2, 2, 2);
    ctx.currentPlayer = 2;
    Horse& h = ctx.state.horse(2, 1);
    h.name = padName("SCHNELLER WIND");  // cut to ten on screen
    h.racesRun = 12;
    h.value = 100;
    h.form = 7;
    h.strength = 100;
    h.condition = 99;
    h.startSkill = 10;
    h.sprintSkill = 0;
    h.endSpurtSkill = 9;
    h.health = 100;
    h.pastureDays = 3;
  }
  testing::TestEnv t;
  RaceEntryContext ctx{t.env};
};

TEST_F(EntryScreenTest, FramesTextsAndColours) {
  drawEntryScreen(ctx);
  const MemoryConsole& c = t.console;

  // Four frames: name bar, message area, jockeys, horses.
  struct Frame {
    int row, column, width, height, fg, bg;
  };
  for (const Frame f : {Frame{4, 1, 27, 1, 14, 1}, Frame{7, 1, 27, 3, 14, 0}, Frame{12, 1, 27, 4, 14, 1},
                        Frame{4, 31, 48, 12, 14, 0}}) {
    SCOPED_TRACE(f.row * 100 + f.column);
    EXPECT_EQ(c.text(f.row, f.column, 1), "┌");
    EXPECT_EQ(c.text(f.row, f.column + f.width + 1, 1), "┐");
    EXPECT_EQ(c.text(f.row + f.height + 1, f.column, 1), "└");
    EXPECT_EQ(c.text(f.row + f.height + 1, f.column + f.width + 1, 1), "┘");
    EXPECT_EQ(c.colours(f.row, f.column), std::pair(f.fg, f.bg));
    EXPECT_EQ(c.colours(f.row + 1, f.column + 1), std::pair(f.fg, f.bg));  // blanked inside
  }
  // The rest of the screen is cleared in light grey.
  EXPECT_EQ(c.colours(20, 40), std::pair(0, 7));
  EXPECT_EQ(c.text(20, 1, 80), std::string(80, ' '));

  EXPECT_EQ(c.text(5, 5, 9), "SPIELER 2");
  EXPECT_EQ(c.colours(5, 5), std::pair(14, 1));
  EXPECT_EQ(c.text(5, 32, 48), "PFERD      EIN WE  FORM KRA KON ST SP EN GES WEI");
  EXPECT_EQ(c.colours(5, 32), std::pair(14, 0));

  // Horse lines: ten characters of the name, then the numbers under their headings.
  EXPECT_EQ(c.text(7, 32, 47), "SCHNELLER  12I100 I  7 I100I 99I10I 0I 9I100I 3");
  EXPECT_EQ(c.text(8, 32, 47), "PFERD 2-2   4I 22 I  2 I 62I 52I 1I 2I 2I 90I 0");
  EXPECT_EQ(c.colours(7, 43), std::pair(14, 0));
  EXPECT_EQ(c.text(9, 32, 47), std::string(47, ' '));

  // Jockeys: labels for all three slots, values where there is a jockey.
  EXPECT_EQ(c.text(13, 14, 11), "WERT   FORM");
  EXPECT_EQ(c.text(14, 3, 22), "JOCKEY 1    41     1  ");
  EXPECT_EQ(c.text(15, 3, 22), "JOCKEY 2    42     1  ");
  EXPECT_EQ(c.text(16, 3, 22), "JOCKEY 3     0     0  ");
  EXPECT_EQ(c.colours(16, 3), std::pair(14, 0));
  EXPECT_EQ(c.colours(16, 14), std::pair(14, 0));
}

TEST_F(EntryScreenTest, TheHorseMenuStandsOnTheListWithWeiterBelow) {
  testing::KeyTape tape(t.console);
  tape.add(keys::extended(keys::up)).add(keys::plain(keys::enter));
  drawEntryScreen(ctx);
  EXPECT_EQ(chooseHorse(ctx), 0);  // WEITER

  const ScreenBuffer& menu = tape.seen[0];
  EXPECT_EQ(textOf(menu, 8, 2, 27), "Bitte wählen Sie Ihr Pferd ");
  EXPECT_EQ(coloursOf(menu, 8, 2), std::pair(14, 0));
  EXPECT_EQ(textOf(menu, 7, 32, 10), "SCHNELLER ");
  EXPECT_EQ(coloursOf(menu, 7, 32), std::pair(4, 7));
  EXPECT_EQ(coloursOf(menu, 8, 32), std::pair(3, 0));
  EXPECT_EQ(textOf(menu, 9, 32, 10), "WEITER    ");
  EXPECT_EQ(coloursOf(menu, 9, 32), std::pair(3, 0));
  // The numbers beside the names keep their colour.
  EXPECT_EQ(coloursOf(menu, 7, 43), std::pair(14, 0));

  const ScreenBuffer& onWeiter = tape.seen[1];
  EXPECT_EQ(coloursOf(onWeiter, 9, 32), std::pair(4, 7));
  EXPECT_EQ(coloursOf(onWeiter, 7, 32), std::pair(3, 0));
}

TEST_F(EntryScreenTest, TheJockeyMenuStandsOnTheLabels) {
  testing::KeyTape tape(t.console);
  tape.add(keys::extended(keys::down)).add(keys::plain(keys::enter));
  ctx.playerEntryCount = 3;
  drawEntryScreen(ctx);
  chooseJockey(ctx, 4);

  const ScreenBuffer& menu = tape.seen[0];
  EXPECT_EQ(textOf(menu, 8, 2, 27), "Bitte wählen Sie den Jockey");
  EXPECT_EQ(coloursOf(menu, 14, 3), std::pair(4, 7));
  EXPECT_EQ(coloursOf(menu, 15, 3), std::pair(3, 0));
  EXPECT_EQ(textOf(menu, 16, 3, 8), "JOCKEY 3");
  EXPECT_EQ(coloursOf(menu, 16, 3), std::pair(3, 0));
  EXPECT_EQ(ctx.state.jockey(2, 2).rideEntry, 4);
  EXPECT_EQ(ctx.field[4].entryLetter, "D");
}

}  // namespace
}  // namespace korven
