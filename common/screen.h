// The text-screen kit shared by the three programs, as dialogues: each
// question takes what it shows and returns the answer, and tells the host
// which keys it takes before it waits. Boxes, the key wait, a question
// answered by one of its keys, the menus across a row and down a column,
// the guarded line entry, the three message panels with the stable's
// JA/NEIN question.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/cp437.h"
#include "common/gamestate.h"
#include "common/text.h"

namespace korven {

// " ,a..zA..ZäöüÄÖÜß" and "1234567890." in code page 437.
extern const std::string lettersSet;
extern const std::string digitsSet;
extern const std::string nameSet;  // lettersSet followed by digitsSet

// A typed character as a field of these characters takes it: in a field for
// an amount, which has the point but no comma, the German decimal comma is
// the point; where the comma is a character of its own (names) it stays.
inline char asTypedInto(char typed, std::string_view allowed) {
  if (typed == ',' && allowed.find(',') == std::string_view::npos && allowed.find('.') != std::string_view::npos)
    return '.';
  return typed;
}

// n blanks (up to a whole row) without building a string.
inline std::string_view blanks(size_t n) {
  static constexpr std::string_view row = "                                                                                ";
  return row.substr(0, n);
}

struct Colours {
  int fg;
  int bg;
};

struct MenuColours {
  int normalFg, normalBg, selectedFg, selectedBg;
};
inline constexpr MenuColours managementMenuColours{7, 0, 0, 7};
inline constexpr MenuColours raceMenuColours{3, 0, 4, 7};

// A text a dialogue shows: an entry of the catalogue ("..."_t), drawn in the
// console's language at the moment it is drawn, or plain code page 437
// bytes (names, numbers); joined with +, each part keeps its kind.
class ScreenText {
 public:
  ScreenText() = default;
  ScreenText(const Text& text) : first_{&text, {}, {}, {}} {}
  ScreenText(std::string cp437) : first_{nullptr, std::move(cp437), {}, {}} {}
  ScreenText(const char* cp437) : ScreenText(std::string(cp437)) {}
  ScreenText(std::string_view cp437) : ScreenText(std::string(cp437)) {}

  // A catalogue entry for a count: "1 day" but "6 days" in English.
  static ScreenText counted(const Text& text, double count);
  // Bytes of each language, where English puts a line's words in another
  // order: "DM 8000" is "8,000 DM", and a word German puts first may stand
  // nowhere in English.
  static ScreenText perLanguage(std::string german, std::string english);
  static ScreenText onlyInGerman(const Text& text) { return perLanguage(std::string(text.in(Language::German)), ""); }

  // A line of several parts has its English words without their padding,
  // so that no gap opens between a text and the number after it, and as a
  // whole it covers at least the German line's cells.
  std::string in(Language language) const;
  friend ScreenText operator+(ScreenText first, const ScreenText& second);

 private:
  struct Part {
    const Text* text = nullptr;  // a catalogue entry, or
    std::string bytes;           // plain bytes, or with english, German bytes
    std::optional<std::string> english;
    std::optional<double> count;  // of a counted entry
    void appendIn(Language language, bool joined, std::string& out) const;
  };
  Part first_;
  std::vector<Part> more_;  // the parts joined to it
};
ScreenText operator+(ScreenText first, const ScreenText& second);

// An amount of money in a message: " 8000" in German, where the text around
// it names the DM, " 8,000 DM" in English.
ScreenText money(double value);

using MenuItems = std::vector<ScreenText>;  // item 1 first
using Lines = std::vector<ScreenText>;      // line 1 first

// Where a menu's items stand. Across a row: item i at column
// firstColumn + (i - 1) * step. Down a column: item i on row row + i, so
// row is the line above the first item.
struct Across {
  int row;
  int firstColumn;
  int step;
};
struct Down {
  int row;
  int column;
};
class MenuLayout {
 public:
  constexpr MenuLayout(Across across) : across_(true), row_(across.row), column_(across.firstColumn), step_(across.step) {}
  constexpr MenuLayout(Down down) : across_(false), row_(down.row), column_(down.column), step_(0) {}
  constexpr bool across() const { return across_; }
  constexpr int row(int item) const { return across_ ? row_ : row_ + item; }
  constexpr int column(int item) const { return across_ ? column_ + (item - 1) * step_ : column_; }

 private:
  bool across_;
  int row_, column_, step_;
};

// A place beside a panel's lines: the stable's title and its JA/NEIN
// question.
struct PanelPlace {
  int row;
  int column;
  int width;        // the cells its blanks cover
  Colours colours;  // of what stands there
  Colours blank;    // of its blanks
};

// A message area of a screen: line i stands at (row + i - 1, column), and a
// blanked line is width blanks.
struct Panel {
  int row;
  int column;
  int width;
  int lineCount;
  std::optional<Colours> colours;  // of its messages; none: the colours set
  std::optional<Colours> frame;    // of its blanked lines and its prompt; none: as colours
  std::optional<PanelPlace> title;
  std::optional<PanelPlace> question;
};

// The stable screen's: the title in the red box at (20, 3), the lines in
// the cyan one from (19, 33), the JA/NEIN question under the title.
inline constexpr Panel stablePanel{
    .row = 19, .column = 33, .width = 47, .lineCount = 4, .colours = Colours{0, 3}, .frame = Colours{0, 3},
    .title = PanelPlace{.row = 20, .column = 3, .width = 26, .colours = {7, 4}, .blank = {7, 4}},
    .question = PanelPlace{.row = 21, .column = 6, .width = 17, .colours = {14, 1}, .blank = {7, 4}}};
// The race screen's, in the box below the track, in the colours set.
inline constexpr Panel raceDayPanel{
    .row = 19, .column = 2, .width = 27, .lineCount = 4, .colours = {}, .frame = {}, .title = {}, .question = {}};
// The race entry's, in the box under the player's name: its prompts in the
// box's colours, its refusals in the menu's.
inline constexpr Panel raceEntryPanel{
    .row = 8, .column = 2, .width = 27, .lineCount = 3, .colours = Colours{3, 0}, .frame = Colours{14, 0}, .title = {},
    .question = {}};

// After a message, go on at once or when the player has pressed a key.
enum class Wait { No, ForKey };

class Kit {
 public:
  explicit Kit(Console& console, MenuColours colours = managementMenuColours) : con(console), colours_(colours) {}

  Console& con;

  void drawBox(int row, int column, int width, int height);
  void setColor(int fg, int bg) { con.setColor(fg, bg); }
  void setMenuColours(MenuColours colours) { colours_ = colours; }

  void printAt(int row, int column, std::string_view text) { con.printAt(row, column, text); }
  void printAt(int row, int column, int fg, int bg, std::string_view text) { con.printAt(row, column, fg, bg, text); }
  // A text of the catalogue in the console's language, read when it is drawn.
  std::string_view text(const Text& t) const { return t.in(con.language()); }
  std::string text(const ScreenText& t) const { return t.in(con.language()); }
  void printAt(int row, int column, const Text& t) { printAt(row, column, text(t)); }
  void printAt(int row, int column, int fg, int bg, const Text& t) { printAt(row, column, fg, bg, text(t)); }

  // --- the dialogues

  // Drops the keys typed before it, waits for any key and returns it.
  Key waitKey();
  // The same for a key of the offer, which tells the host what the
  // question takes; the caller decides what the key means.
  Key waitKey(const KeyOffer& offer);
  // The next key of a field that reads its keys one by one, such as a
  // stake: the offer tells the host what the field takes, and keys typed
  // ahead stay, as for the menus and editLine.
  Key nextKey(const KeyOffer& offer) {
    offerKeys(offer);
    return con.readKey();
  }
  // Waits until the key is one of `keys` (letters in either case, digits)
  // and returns its place among them, 1 for the first.
  int ask(std::string_view keys);
  // The same for the keys the question's text names in the console's
  // language: "(J)a (N)ein", or "(Y)es (N)o" in English, both 1 and 2.
  int ask(const Text& question) { return ask(question.keys(con.language())); }
  // The cursor menu over the items, from item start on; returns the item
  // chosen with Enter, 1 for the first.
  int choose(const MenuItems& items, MenuLayout layout, int start = 1);
  // The field of maxLength characters at (row, column); returns what was
  // typed without its trailing blanks.
  std::string editLine(int row, int column, int maxLength, std::string_view allowed);

  // The lines on the panel (up to its lineCount; a missing or empty line
  // leaves what stands there), then the wait.
  void tell(const Panel& panel, const Lines& lines, Wait wait = Wait::No);
  // A prompt on the panel's first line, in its frame's colours.
  void prompt(const Panel& panel, const ScreenText& text);
  // The panel's title (the stable's screens name themselves there).
  void showTitle(const Panel& panel, const ScreenText& title);
  // Blanks the title and every line.
  void clear(const Panel& panel);
  // Blanks every line, in the frame's colours (inline: the race clears its
  // lines after every step).
  void clearLines(const Panel& panel) {
    if (const std::optional<Colours> c = panel.frame ? panel.frame : panel.colours) setColor(c->fg, c->bg);
    for (int i = 0; i < panel.lineCount; ++i) con.printAt(panel.row + i, panel.column, blanks(static_cast<size_t>(panel.width)));
  }
  // Blanks line i alone, in the colours of the messages.
  void blankLine(const Panel& panel, int line);
  // JA/NEIN at the panel's question; true for JA.
  bool confirm(const Panel& panel);
  // JA and NEIN as a menu across the row from column, over the row's
  // "  JA       NEIN ": 1 = JA, 2 = NEIN.
  int chooseYesNo(int row, int column);

 private:
  // Tells the console the offer with whose question it is.
  void offerKeys(KeyOffer offer) {
    offer.whose = con.asker();
    con.offerKeys(offer);
  }
  void place(const PanelPlace& place, const ScreenText& text);
  MenuColours colours_;
};

// The offer of a question answered by one of `keys`.
inline KeyOffer choiceOf(std::string_view keys, bool enterToo = false) {
  return KeyOffer{KeyOffer::Kind::Choice, std::string(keys), enterToo};
}

// The two prompts before a key wait, in the players' language.
inline constexpr const Text& pressKeyPrompt = "Bitte Taste drücken ..."_t;
inline constexpr const Text& pressKeyPromptShort = "Bitte Taste drücken."_t;

// The first n characters of a text (names on screen show ten).
std::string firstChars(std::string_view text, size_t n);
// Name padded with blanks or cut to 20 characters, as stored.
std::string padName(std::string_view name);

}  // namespace korven
