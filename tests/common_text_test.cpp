// The game's texts in two languages: the language a start finds in the
// environment, the catalogue's texts in German and English, their keys,
// and the kit drawing in the console's language.
#include <gtest/gtest.h>

#include <utility>

#include "common/numbers.h"
#include "common/screen.h"
#include "common/text.h"
#include "hosts/memory/memory_console.h"
#include "support/locale_cases.h"

namespace korven {
namespace {

constexpr Language de = Language::German;
constexpr Language en = Language::English;

TEST(LanguageFromEnvironment, FollowsGettextsOrderAndEnglishOnlyWhenNamedFirst) {
  for (const testing::LocaleCase& c : testing::localeCases) {
    const LocaleVariables& v = c.variables;
    SCOPED_TRACE(std::string(v.language) + " | " + std::string(v.lcAll) + " | " + std::string(v.lcMessages) + " | " +
                 std::string(v.lang));
    EXPECT_EQ(languageFromEnvironment(v), c.expected);
  }
}

TEST(LanguageNamed, TakesTheTwoLettersAndWhatMayFollowThem) {
  EXPECT_EQ(languageNamed("en"), en);
  EXPECT_EQ(languageNamed("de"), de);
  EXPECT_EQ(languageNamed("de_CH.ISO-8859-1"), de);
  EXPECT_EQ(languageNamed("en-GB"), en);
  for (const char* none : {"", "e", "fr", "eng", "deutsch", "C"}) EXPECT_EQ(languageNamed(none), std::nullopt) << none;
}

// Every entry as the running game has it: the German text the msgid, byte
// for byte as _cp437 makes it, the English one the msgstr padded to the
// German length, or as it is where it keeps its own length.
template <std::size_t... I>
void expectEveryEntry(std::index_sequence<I...>) {
  (
      [] {
        const catalogue::Entry& e = catalogue::entries[I];
        const Text& t = catalogue::entryText<I>;
        SCOPED_TRACE(std::string(e.german));
        EXPECT_EQ(cp437ToUtf8(t.in(de)), e.german);
        const std::string english = cp437ToUtf8(t.in(en));
        if (e.ownLength) {
          // A text outside the screen's cells, as long as it is.
          EXPECT_EQ(english, e.english);
          return;
        }
        EXPECT_EQ(t.in(en).size(), t.in(de).size());
        EXPECT_EQ(english.substr(0, e.english.size()), e.english);
        EXPECT_EQ(english.find_first_not_of(' ', e.english.size()), std::string::npos);
        if (e.width != 0) {
          EXPECT_EQ(t.in(en).size(), e.width);
        }
      }(),
      ...);
}

TEST(Catalogue, EveryEntryHasBothTextsInTheSameCells) {
  expectEveryEntry(std::make_index_sequence<std::size(catalogue::entries)>());
}

TEST(Catalogue, TheLiteralIsTheCp437TextAndItsTranslation) {
  const Text& prompt = "Bitte wählen Sie Ihr Pferd "_t;
  EXPECT_EQ(prompt.in(de), std::string_view("Bitte wählen Sie Ihr Pferd "_cp437));
  EXPECT_EQ(prompt.in(en), "Please choose your horse   ");
  // One entry, however often the text is written.
  EXPECT_EQ(&"WEITER    "_t, &"WEITER    "_t);
  EXPECT_EQ("WEITER    "_t.in(en), "DONE      ");
}

TEST(TextKeys, AreTheCharactersAloneInBracketsAtTheStartOfAWord) {
  const struct {
    const char* text;
    const char* keys;
  } cases[] = {
      {"Stelle beenden? (J)a (N)ein    ", "JN"},
      {"mit (E)ndspurt, (P)eitsche", "EP"},
      {"(V)orrücken", "V"},
      {" (1) Form     (2) Kondition  (3) Start ", "123"},
      {"einsetzen (j)a (n)ein ?", "jn"},
      {"Noch 6 Tag(e) bis zum Rennen.", ""},  // a plural, no key
      {"Wieviel möchten Sie riskieren (in TDM)? -> ", ""},
      {"( ) () (J", ""},
      {"(Ä)ndern", "\x8E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(keyletters::keysOf(utf8ToCp437(c.text)).view(), c.keys);
  }
}

TEST(TextKeys, AKeyIsFoundByItsPlaceInTheLanguageShown) {
  const std::string german = utf8ToCp437("Stelle beenden? (J)a (N)ein");
  const std::string english = utf8ToCp437("End the game? (Y)es (N)o   ");
  const Text question(german.c_str(), english.c_str(), german.size());
  const struct {
    const char* key;
    Language language;
    int place;
  } cases[] = {
      {"J", de, 1}, {"j", de, 1}, {"n", de, 2}, {"Y", de, 0},
      {"y", en, 1}, {"N", en, 2}, {"j", en, 0}, {"", en, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.language == en ? " en" : " de"));
    EXPECT_EQ(question.keyPlace(Key(c.key), c.language), c.place);
  }
  EXPECT_EQ(question.keyPlace(Key::extended(keys::up), de), 0);
  EXPECT_EQ(question.keys(en), "YN");
}

// A count's text says one or more in English and the same in German; in a
// line with its number it leaves no gap and covers the German cells.
TEST(KitText, ACountedTextSaysOneOrMoreInEnglish) {
  const struct {
    Language language;
    int count;
    const char* line;
  } cases[] = {{de, 1, "Sie können maximal  1 Pferd(e) trainieren."},
               {de, 3, "Sie können maximal  3 Pferd(e) trainieren."},
               {en, 1, "You can train up to 1 horse.              "},
               {en, 3, "You can train up to 3 horses.             "}};
  for (const auto& c : cases) {
    const auto n = static_cast<float>(c.count);
    const ScreenText line = "Sie können maximal "_t + numberText(n) + ScreenText::counted(" Pferd(e) trainieren."_t, n);
    EXPECT_EQ(cp437ToUtf8(line.in(c.language)), c.line);
  }
}

TEST(KitText, IsDrawnInTheLanguageTheConsoleHasWhenItDraws) {
  MemoryConsole console;
  Kit kit(console);
  kit.printAt(1, 1, 14, 1, "WERT   FORM"_t);
  console.setLanguage(en);
  kit.printAt(2, 1, 14, 1, "WERT   FORM"_t);
  kit.printAt(3, 1, "Bitte wählen Sie den Jockey"_t);
  EXPECT_EQ(console.text(1, 1, 11), "WERT   FORM");
  EXPECT_EQ(console.text(2, 1, 11), "VAL    FORM");
  EXPECT_EQ(console.colours(2, 1), std::pair(14, 1));
  EXPECT_EQ(console.text(3, 1, 28), "Please choose the jockey    ");
  EXPECT_EQ(console.cursorRow(), 4);  // the line ended as in German
}

}  // namespace
}  // namespace korven
