/*
 * Drives the screen kit against a console held in memory: a test queues keys, calls a menu, an
 * input field, a message panel or a question, and then reads back the text and colours of the
 * cells. Keys left in the queue show whether a call took more or fewer than it should. Row and
 * column numbers start at 1, and screen text is compared as UTF-8 while the kit's own strings are
 * CP437. The last tests look at the character table and at printing past the edge of the screen.
 */
#include <gtest/gtest.h>

#include "common/cp437.h"
#include "hosts/memory/memory_console.h"
#include "common/screen.h"

namespace korven {
namespace {

const std::string left = keys::extended(keys::left);
const std::string right = keys::extended(keys::right);

class KitTest : public ::testing::Test {
 protected:
  // Declared before the kit, which is built with a reference to it; members are initialised in the
  // order of their declaration.
  MemoryConsole con;
  Kit kit{con};
};

TEST_F(KitTest, DrawBoxFramesAndBlanksItsInside) {
  con.setColor(7, 1);
  con.clearScreen();
  // Text lying where the box will be, so that the test can see its inside being blanked.
  con.printAt(3, 3, "XXXX");
  con.setColor(2, 0);
  // Row, column, inner width and inner height: 4 by 2 cells inside, so the frame covers rows 2 to
  // 5 and columns 2 to 7.
  kit.drawBox(2, 2, 4, 2);
  EXPECT_EQ(con.rowsText(1, 6),
            "\n"
            " ┌────┐\n"
            " │    │\n"
            " │    │\n"
            " └────┘\n");
  EXPECT_EQ(con.colours(3, 4), std::make_pair(2, 0));
  // A cell outside the frame keeps the colours it was cleared with.
  EXPECT_EQ(con.colours(1, 1), std::make_pair(7, 1));
}

TEST_F(KitTest, MenuAcrossWrapsBothWaysAndHighlights) {
  const MenuItems items{" A ", " B ", " C "};
  // Item n starts at column 10 + (n - 1) * 4, so the third is at column 18.
  const Across across{.row = 5, .firstColumn = 10, .step = 4};
  con.key(left);
  con.enter();
  EXPECT_EQ(kit.choose(items, across), 3);
  EXPECT_EQ(con.colours(5, 18), std::make_pair(0, 7));  // item 3 selected
  EXPECT_EQ(con.colours(5, 10), std::make_pair(7, 0));
  // Each call starts again at item 1, so three steps right go to 2, 3 and back to 1. Had the menu
  // remembered item 3, the result would be 3.
  con.key(right);
  con.key(right);
  con.key(right);
  con.type("x7");  // ignored
  con.key(keys::extended(keys::up));
  con.enter();
  EXPECT_EQ(kit.choose(items, across), 1);
}

TEST_F(KitTest, MenuDownWrapsAndUsesTheRaceColours) {
  Kit race(con, raceMenuColours);
  const MenuItems items{"ONE", "TWO"};
  con.key(keys::extended(keys::up));
  con.enter();
  // The row given is the one above the menu: item 1 is drawn in row 7 and item 2 in row 8. Up from
  // the first item wraps to the last.
  EXPECT_EQ(race.choose(items, Down{.row = 6, .column = 3}), 2);
  EXPECT_EQ(con.text(7, 3, 3), "ONE");
  EXPECT_EQ(con.colours(8, 3), std::make_pair(4, 7));
  EXPECT_EQ(con.colours(7, 3), std::make_pair(3, 0));
  con.key(keys::extended(keys::down));
  con.key(keys::extended(keys::down));
  con.enter();
  EXPECT_EQ(race.choose(items, Down{.row = 6, .column = 3}), 1);
}

TEST_F(KitTest, EditLineEditingKeys) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::string result;
  } cases[] = {
      {"thirteen letters overwrite the twelfth", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"}, "ABCDEFGHIJKM"},
      {"insert shifts right", {"A", "C", left, keys::extended(keys::ins), "B"}, "ABC"},
      {"insert into a full field is dropped",
       {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", keys::extended(keys::home), keys::extended(keys::ins), "Z"},
       "ABCDEFGHIJKL"},
      {"Del removes at the cursor", {"A", "B", "C", keys::extended(keys::home), keys::extended(keys::del)}, "BC"},
      {"Backspace removes before the cursor", {"A", "B", "C", keys::plain(keys::backspace)}, "AB"},
      {"Backspace at the start does nothing", {keys::plain(keys::backspace), "A"}, "A"},
      {"only blanks give an empty text", {" ", " ", " "}, ""},
      {"capital K is a letter, extended left moves", {"K", left, "X"}, "X"},
      {"characters outside the set are ignored", {"1", "!", "a"}, "a"},
      {"End goes to the last place", {keys::extended(keys::end), "Q"}, "           Q"},
      {"Escape and Tab are ignored", {keys::plain(keys::escape), keys::plain(9), "A"}, "A"},
  };
  // A new console and kit per case, so neither keys nor cursor state carry over. The field is 12
  // places wide. Blanks at the end of the input are dropped but those at the front are kept, so
  // End followed by Q gives eleven blanks and a Q.
  for (const auto& c : cases) {
    MemoryConsole console;
    Kit k(console);
    for (const auto& key : c.keys) console.key(key);
    console.enter();
    EXPECT_EQ(k.editLine(10, 20, 12, lettersSet), c.result) << c.what;
    // Ignored keys have to be taken from the queue as well, or they would reach the next question.
    EXPECT_EQ(console.keysLeft(), 0u) << c.what;
    EXPECT_FALSE(console.cursorVisible()) << c.what;
  }
}

TEST(KitKeys, KeysTheGameNeverAsksForEndAWaitAndAreIgnoredByMenusAndFields) {
  std::vector<std::string> unused = {keys::extended(keys::pageUp), keys::extended(keys::pageDown),
                                     keys::extended(keys::other)};
  for (int scan : {keys::ctrlLeft, keys::ctrlRight, keys::ctrlEnd, keys::ctrlPageDown, keys::ctrlHome, keys::ctrlPageUp,
                   keys::ctrlUp, keys::ctrlDown, keys::ctrlIns, keys::ctrlDel, keys::altHome, keys::altUp,
                   keys::altPageUp, keys::altLeft, keys::altRight, keys::altEnd, keys::altDown, keys::altPageDown,
                   keys::altIns, keys::altDel})
    unused.push_back(keys::extended(scan));
  for (int n = 1; n <= 12; ++n) unused.push_back(keys::extended(keys::function(n)));
  for (const std::string& key : unused) {
    SCOPED_TRACE(::testing::PrintToString(key));
    MemoryConsole con;
    Kit kit(con);
    con.key(key);
    // Here the key counts: a wait for any key ends with it and returns it unchanged.
    EXPECT_EQ(kit.waitKey().written(), key);

    const MenuItems items{"ONE", "TWO"};
    con.key(key);
    con.enter();
    // Still item 1 after the key and Enter, so the key neither moved the highlight nor chose
    // anything.
    EXPECT_EQ(kit.choose(items, Across{.row = 5, .firstColumn = 10, .step = 4}), 1);
    con.key(key);
    con.enter();
    EXPECT_EQ(kit.choose(items, Down{.row = 5, .column = 10}), 1);

    // The key stands between two letters, so a moved cursor or a switch to inserting at another
    // place would show in the result.
    for (const std::string& k : {std::string("A"), key, std::string("B")}) con.key(k);
    con.enter();
    EXPECT_EQ(kit.editLine(10, 20, 12, lettersSet), "AB");
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

TEST_F(KitTest, EditLineTakesUmlautsAndShowsTheField) {
  con.typeText("Jörg");
  con.enter();
  // The input is returned in CP437, one byte for the umlaut, so the field's width of 6 counts
  // characters.
  EXPECT_EQ(kit.editLine(3, 5, 6, nameSet), utf8ToCp437("Jörg"));
  EXPECT_EQ(con.text(3, 5, 6), "Jörg  ");
}

// A German player types a decimal comma: in an amount it is the point (the
// field takes no comma, so it would otherwise be lost and multiply the
// amount), in a name it stays the letter it is.
TEST(KitCommas, ACommaIsThePointInAmountsAndStaysInNames) {
  const struct {
    const char* typed;
    // The set of characters a field accepts decides how the comma is treated: it becomes a point
    // in the digits' set and stays in the two sets for names and letters.
    const std::string& allowed;
    std::string entered;
  } cases[] = {
      {"2,5", digitsSet, "2.5"},
      {"0,2", digitsSet, "0.2"},
      {"A,B", nameSet, "A,B"},
      {"A,B", lettersSet, "A,B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    MemoryConsole con;
    Kit kit(con);
    con.type(c.typed);
    con.enter();
    EXPECT_EQ(kit.editLine(20, 65, 9, c.allowed), c.entered);
    // What is shown must match what is returned, so the player sees the point and not the comma
    // typed.
    EXPECT_EQ(con.text(20, 65, 3), c.entered);
  }
}

TEST_F(KitTest, WaitKeyDropsKeysTypedBeforeIt) {
  // typeAhead stands for keys pressed before the wait began, type for one that comes during it;
  // the first two must not end the wait.
  con.typeAhead("x");
  con.typeAhead("y");
  con.type("z");
  EXPECT_EQ(kit.waitKey().written(), "z");
}

TEST_F(KitTest, MessagePanelAndYesNo) {
  kit.showTitle(stablePanel, "S T E U E R N"_cp437);
  kit.tell(stablePanel, {"Die Steuern sind fällig."_cp437});
  EXPECT_EQ(con.text(20, 3, 13), "S T E U E R N");
  EXPECT_EQ(con.colours(20, 3), std::make_pair(7, 4));
  EXPECT_EQ(con.text(19, 33, 24), "Die Steuern sind fällig.");
  EXPECT_EQ(con.colours(19, 33), std::make_pair(0, 3));
  kit.clear(stablePanel);
  EXPECT_EQ(con.text(20, 3, 26), std::string(26, ' '));
  EXPECT_EQ(con.text(19, 33, 47), std::string(47, ' '));

  // The question starts on yes, so one step right and Enter is a no. Its cells are then blanked in
  // the title area's colours.
  con.key(right);
  con.enter();
  EXPECT_FALSE(kit.confirm(stablePanel));
  EXPECT_EQ(con.text(21, 6, 17), std::string(17, ' '));
  EXPECT_EQ(con.colours(21, 6), std::make_pair(7, 4));
}

// Each panel writes its lines, its blanks and its title in the cells and
// colours of its message area; an empty line leaves what stands there.
TEST(KitPanels, EachPanelKeepsToItsOwnCellsAndColours) {
  // The race day panel has no colours of its own and writes in those set at the moment. The pair
  // differs from the other panels' colours, so a mix-up would show.
  const std::pair<int, int> current{2, 6};
  const struct {
    const char* what;
    const Panel& panel;
    int row, column, width, lines;
    std::pair<int, int> message, blank;
  } cases[] = {
      {"stable", stablePanel, 19, 33, 47, 4, {0, 3}, {0, 3}},
      {"race day", raceDayPanel, 19, 2, 27, 4, current, current},
      {"race entry", raceEntryPanel, 8, 2, 27, 3, {3, 0}, {14, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryConsole con;
    Kit kit(con);
    // Fills the screen with a mark in other colours, so a cell written outside the panel stands
    // out.
    for (int r = 1; r <= screenRows; ++r) con.printAt(r, 1, 5, 5, std::string(80, '#'));
    con.setColor(current.first, current.second);
    con.type("x");
    // The empty second string skips its line, which keeps its mark, and the third goes two rows
    // below the first. The wait uses up the one key queued.
    kit.tell(c.panel, {"A", "", "B"_cp437}, Wait::ForKey);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(con.text(c.row, c.column - 1, 3), "#A#");
    EXPECT_EQ(con.colours(c.row, c.column), c.message);
    EXPECT_EQ(con.text(c.row + 1, c.column, 1), "#");
    EXPECT_EQ(con.text(c.row + 2, c.column, 2), "B#");

    kit.clearLines(c.panel);
    for (int i = 0; i < c.lines; ++i) {
      // Reads one cell more on each side: the panel's full width is blank and the marks next to it
      // are untouched.
      EXPECT_EQ(con.text(c.row + i, c.column - 1, c.width + 2), "#" + std::string(c.width, ' ') + "#") << i + 1;
      EXPECT_EQ(con.colours(c.row + i, c.column), c.blank) << i + 1;
    }
    EXPECT_EQ(con.text(c.row + c.lines, c.column, 1), "#");  // the line below the panel

    con.printAt(c.row + 1, c.column, "C");
    // Lines count from 1, so this is the one in which C was just printed. It is blanked in the
    // message colours, while clearLines uses the blank colours; the two differ on the race entry
    // panel.
    kit.blankLine(c.panel, 2);
    EXPECT_EQ(con.text(c.row + 1, c.column, 1), " ");
    EXPECT_EQ(con.colours(c.row + 1, c.column), c.message);
  }

  MemoryConsole con;
  Kit kit(con);
  kit.showTitle(stablePanel, "S T E U E R N");
  EXPECT_EQ(con.text(20, 3, 13), "S T E U E R N");
  EXPECT_EQ(con.colours(20, 3), std::make_pair(7, 4));
  kit.clear(stablePanel);
  EXPECT_EQ(con.text(20, 3, 27), std::string(26, ' ') + " ");
  EXPECT_EQ(con.colours(20, 28), std::make_pair(7, 4));
  EXPECT_EQ(con.colours(20, 29), std::make_pair(7, 0));  // beyond the title's 26 cells
}

// A question answered by one of its keys waits until one comes, in either
// case, and offers them in capitals; a catalogue text's keys are those of
// the console's language.
TEST(KitAsk, TakesTheQuestionsKeysInEitherCaseAndOffersThem) {
  const std::string german = utf8ToCp437("Stelle beenden? (J)a (N)ein");
  const std::string english = utf8ToCp437("End the game? (Y)es (N)o   ");
  // Both languages share one length: the German text has 27 characters, and the English one is
  // filled up with three blanks so that it covers the same cells.
  const Text question(german.c_str(), english.c_str(), german.size());
  const struct {
    Language language;
    const char* typed;
    int place;
    const char* offered;
  } cases[] = {
      {Language::German, "xYn", 2, "JN"},
      {Language::German, "j", 1, "JN"},
      {Language::English, "jN", 2, "YN"},
      {Language::English, "Y", 1, "YN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    MemoryConsole con;
    con.setLanguage(c.language);
    Kit kit(con);
    con.enter();  // Enter is none of them
    con.type(c.typed);
    // Follows the answer and must still be in the queue afterwards, which shows that the question
    // stops at the first key that fits. In the first case Enter, x and Y are passed over in German
    // and n is place 2.
    con.type("J");
    EXPECT_EQ(kit.ask(question), c.place);
    EXPECT_EQ(con.keysLeft(), 1u);
    EXPECT_EQ(con.offer().kind, KeyOffer::Kind::Choice);
    EXPECT_EQ(con.offer().keys, c.offered);
  }
  MemoryConsole con;
  Kit kit(con);
  con.type("bi");
  // A plain string lists its keys directly: b isn't one of them, and i is the second.
  EXPECT_EQ(kit.ask("via"), 2);
  EXPECT_EQ(con.offer().keys, "VIA");
}

// A menu draws a catalogue text in the language the console has when it
// draws the item, also a text joined with a number; it starts on the item
// asked for.
TEST(KitChoose, DrawsItsTextsInTheLanguageOfTheMomentAndStartsWhereAsked) {
  MemoryConsole con;
  Kit kit(con, raceMenuColours);
  const MenuItems items{"WEITER    "_t, "WERT   FORM"_t + " 1", "DRITTES"};
  std::vector<std::string> seen;
  int keysGiven = 0;
  // Called each time the menu waits for a key, so it sees the screen at that moment. The first
  // call switches the language and goes up, the second confirms.
  con.setKeySource([&] {
    seen.push_back(con.rowsText(5, 7));
    if (keysGiven++ == 0) {
      con.setLanguage(Language::English);
      return keys::extended(keys::up);
    }
    return keys::plain(keys::enter);
  });
  // Starts on item 2, so one step up reaches item 1 without wrapping.
  EXPECT_EQ(kit.choose(items, Down{.row = 4, .column = 10}, 2), 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0],
            "\n"  // the items above the start are not drawn
            "         WERT   FORM 1\n"
            "         DRITTES");
  // The move redraws the item left and the item reached, and both now appear in English; the
  // third, a plain string, has no other language.
  EXPECT_EQ(seen[1],
            "         DONE\n"
            "         VAL    FORM 1\n"
            "         DRITTES");
  // The shorter English word is filled with blanks to 10 cells, so nothing of the German one
  // remains.
  EXPECT_EQ(con.text(5, 10, 10), "DONE      ");
  EXPECT_EQ(con.colours(5, 10), std::make_pair(4, 7));
  EXPECT_EQ(con.colours(6, 10), std::make_pair(3, 0));
  EXPECT_EQ(con.offer().kind, KeyOffer::Kind::MenuDown);

  // Without a key source the console goes back to the queued keys.
  con.setKeySource(nullptr);
  con.key(keys::extended(keys::right));
  con.enter();
  EXPECT_EQ(kit.choose({"  A  ", "  B  "}, Across{.row = 9, .firstColumn = 5, .step = 7}), 2);
  // The items are 5 wide and 7 columns apart, so two untouched cells lie between them and the
  // second starts at column 12.
  EXPECT_EQ(con.text(9, 5, 12), "  A      B  ");
  EXPECT_EQ(con.colours(9, 12), std::make_pair(4, 7));
  EXPECT_EQ(con.offer().kind, KeyOffer::Kind::MenuAcross);
  // The wait that took Enter named the highlighted item's place.
  EXPECT_EQ(con.offer().itemRow, 9);
  EXPECT_EQ(con.offer().itemColumn, 12);
  EXPECT_EQ(con.offer().itemWidth, 5);
}

TEST(Cp437, TableRoundTripsAndControlBytesAreGlyphs) {
  for (int b = 0; b < 256; ++b) {
    const char32_t u = cp437ToUnicode(static_cast<unsigned char>(b));
    EXPECT_GE(u, 0x20u) << b;  // never a control code on the terminal
    EXPECT_FALSE(u >= 0x7F && u < 0xA0) << b;
    // The bytes below 32 are shown as glyphs but aren't required to convert back, so the round
    // trip starts at the blank.
    if (b >= 32) {
      EXPECT_EQ(unicodeToCp437(u), b) << b;
    }
  }
  EXPECT_EQ(cp437ToUtf8("\xDA\xC4\xBF\x84\x94\x81\x8E\x99\x9A\xE1"), "┌─┐äöüÄÖÜß");
  // A character that CP437 doesn't have becomes a question mark.
  EXPECT_EQ(utf8ToCp437("ÄÖÜ€"), "\x8E\x99\x9A?");
  EXPECT_EQ(utf8ToCp437("\xC3"), "?");  // cut UTF-8 sequence
}

TEST(ScreenBuffer, TheLastCellNeverScrolls) {
  MemoryConsole c;
  c.printAt(1, 1, "top");
  c.locate(25, 79);
  c.print("ABCD", true);
  // Two cells are left in the last row, so C and D are dropped. Moving on would scroll the screen
  // and lose the first line, which is checked next.
  EXPECT_EQ(c.text(25, 79, 2), "AB");
  EXPECT_EQ(c.text(1, 1, 3), "top");
  c.locate(24, 79);
  c.print("xyz");
  EXPECT_EQ(c.text(24, 79, 2), "xy");
  // In any row above the last, text that passes column 80 goes on at the start of the next.
  EXPECT_EQ(c.text(25, 1, 1), "z");
}

}  // namespace
}  // namespace korven
