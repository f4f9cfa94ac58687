// The text-screen kit shared by the three programs: boxes, the key wait,
// the two cursor menus, the guarded line entry, the message panel of the
// stable screen, the JA/NEIN question and the horse picker.
#pragma once

#include <array>
#include <string>
#include <string_view>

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

struct MenuColours {
  int normalFg, normalBg, selectedFg, selectedBg;
};
inline constexpr MenuColours managementMenuColours{7, 0, 0, 7};
inline constexpr MenuColours raceMenuColours{3, 0, 4, 7};

class Kit {
 public:
  explicit Kit(Console& console, MenuColours colours = managementMenuColours) : con(console), colours_(colours) {}

  Console& con;

  // Kit state.
  std::array<std::string, 12> menuItems{};  // items 1..11
  std::string lastKey;
  std::string messageTitle;
  std::array<std::string, 5> messageLines{};  // lines 1..4

  void drawBox(int row, int column, int width, int height);
  void waitKey();
  // A wait for one of the keys the question names (the offer tells the host).
  void waitKey(const KeyOffer& offer);
  int menuAcross(int choice, int row, int step, int firstColumn, int count);
  int menuDown(int choice, int row, int column, int count);
  std::string editLine(int row, int column, int maxLength, std::string_view allowed);

  // The stable screen's message panel.
  void showMessage();
  void clearMessage();
  void clearMessageLines();
  int askYesNo();  // 1 = JA, 2 = NEIN (YES and NO in English)

  // The race programs' message lines.
  void showRaceMessageLines();   // race day: lines 1..4 at (18 + i, 2), current colours
  void clearEntryMessages();     // race entry: 27 blanks in (14, 0) at (7 + i, 2), i = 1..3
  void clearRaceMessageLines();  // race day: 27 blanks at (18 + i, 2), current colours

  void setMenuColours(MenuColours colours) { colours_ = colours; }

  void printAt(int row, int column, std::string_view text) { con.printAt(row, column, text); }
  void printAt(int row, int column, int fg, int bg, std::string_view text) { con.printAt(row, column, fg, bg, text); }
  // A text of the catalogue in the console's language, read when it is drawn.
  std::string_view text(const Text& t) const { return t.in(con.language()); }
  void printAt(int row, int column, const Text& t) { printAt(row, column, text(t)); }
  void printAt(int row, int column, int fg, int bg, const Text& t) { printAt(row, column, fg, bg, text(t)); }
  // Which of the keys the text names the last key is, 1 for the first; 0
  // for none of them.
  int keyPlace(const Text& question) const { return question.keyPlace(lastKey, con.language()); }
  void setColor(int fg, int bg) { con.setColor(fg, bg); }

 private:
  MenuColours colours_;
};

// The offer of a question answered by one of `keys`.
inline KeyOffer choiceOf(std::string_view keys, bool enterToo = false) {
  return KeyOffer{KeyOffer::Kind::Choice, std::string(keys), enterToo};
}

// Horse slot 1..horseCount picked over the horse list of the stable screen.
int pickHorse(Kit& kit, const GameState& state, int player);
int countTrainableHorses(const GameState& state, int player);

// The two prompts before a key wait, in the players' language.
inline constexpr const Text& pressKeyPrompt = "Bitte Taste drücken ..."_t;
inline constexpr const Text& pressKeyPromptShort = "Bitte Taste drücken."_t;
// The same in German alone, for the race day's screens, which speak only
// German so far.
inline constexpr const char* pressKeyText = pressKeyPrompt.in(Language::German).data();
inline constexpr const char* pressKeyShort = pressKeyPromptShort.in(Language::German).data();

// n blanks (up to a whole row) without building a string.
inline std::string_view blanks(size_t n) {
  static constexpr std::string_view row = "                                                                                ";
  return row.substr(0, n);
}

// The first n characters of a text (names on screen show ten).
std::string firstChars(std::string_view text, size_t n);
// Name padded with blanks or cut to 20 characters, as stored.
std::string padName(std::string_view name);

}  // namespace korven
