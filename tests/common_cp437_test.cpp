#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/cp437.h"
#include "common/screen.h"

namespace korven {
namespace {

// Converted while compiling: usable where only a constant will do.
static_assert(std::string_view("Möchten"_cp437) == "M\x94" "chten");
static_assert(U'┼'_cp437 == '\xC5');

// Each text as the source writes it beside the bytes the screens show, the
// text of a screen next to the escapes that gave it.
TEST(Cp437Literal, GivesTheBytesOfTheScreens) {
  struct Case {
    const char* label;
    std::string_view converted;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"umlauts and sharp s", "äöüÄÖÜß"_cp437, "\x84\x94\x81\x8E\x99\x9A\xE1"},
      {"frames", "┌┐└┘─│┬┴├┤┼"_cp437, "\xDA\xBF\xC0\xD9\xC4\xB3\xC2\xC1\xC3\xB4\xC5"},
      {"other glyphs", "☺♪◘←⌂é£½░▓█αΣ∞±÷°·²■"_cp437,
       "\x01\x0D\x08\x1B\x7F\x82\x9C\xAB\xB0\xB2\xDB\xE0\xE4\xEC\xF1\xF6\xF8\xFA\xFD\xFE"},
      {"no-break space", "\u00A0"_cp437, "\xFF"},
      {"plain ASCII", " !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~"_cp437,
       " !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~"},
      {"resume question", " Möchten Sie ein gespeichertes Spiel"_cp437,
       " M\x94" "chten Sie ein gespeichertes Spiel"},
      {"press key", pressKeyPrompt.in(Language::German).data(), "Bitte Taste dr\x81" "cken ..."},
      {"capital umlaut before a letter", "  ERSTEIGERN     VERSTEIGERN  ZURÜCK "_cp437,
       "  ERSTEIGERN     VERSTEIGERN  ZUR\x9A" "CK "},
      {"two in a row", "Geben Sie die Größe des Geländes an."_cp437,
       "Geben Sie die Gr\x94\xE1" "e des Gel\x84ndes an."},
      {"property panel", "BARVERMÖGEN"_cp437, "BARVERM\x99GEN"},
      {"empty", ""_cp437, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.converted, c.bytes) << c.label;
}

TEST(Cp437Literal, IsAnArrayLikeAStringLiteral) {
  const auto& text = "Gestüt"_cp437;
  EXPECT_EQ(sizeof text, 7u);  // six characters and the final NUL
  EXPECT_EQ(text[6], '\0');
  EXPECT_EQ("Um" + std::string("1") + " DM erhöhen?"_cp437, "Um1 DM erh\x94hen?");
  EXPECT_EQ(&"Gestüt"_cp437, &text);  // one copy of each text
}

TEST(Cp437Literal, OneCharacter) {
  EXPECT_EQ(U'─'_cp437, '\xC4');
  EXPECT_EQ(U'ß'_cp437, '\xE1');
  EXPECT_EQ(U'A'_cp437, 'A');
}

TEST(Cp437Text, BrokenUtf8AtRunTimeBecomesQuestionMarks) {
  EXPECT_EQ(utf8ToCp437("a\xC3" "b"), "a?b");  // sequence broken off
  EXPECT_EQ(utf8ToCp437("\xFF" "x"), "?x");     // no character starts so
  EXPECT_EQ(utf8ToCp437("x\xE2\x94"), "x?");    // cut off by the end
  EXPECT_EQ(utf8ToCp437("\t\n"), "??");         // control codes have no glyph
}

}  // namespace
}  // namespace korven
