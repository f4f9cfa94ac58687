// KORVEN1 in terminals without UTF-8: every cell stays in its column, and
// the umlauts are the terminal's own characters where its character set
// has them (ISO 8859-1), else one letter each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace korven::testing {
namespace {

std::u32string decoded(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + static_cast<size_t>(k) < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    out += cp;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

bool isBoxDrawing(char32_t c) { return c >= 0x2500 && c <= 0x259F; }

// A new game for one player named with umlauts, up to the stable screen,
// whose labels hold umlauts too (BARVERMÖGEN, TRAININGSGELÄNDE, WÄHLEN).
std::vector<std::u32string> stableScreen(TmuxSession::Options o) {
  TmuxSession s(o);
  EXPECT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
  EXPECT_TRUE(pressUntil(s, "Enter", [](const std::string& screen) { return has(screen, "wieder aufnehmen ?"); }));
  s.sendKey("Right");
  s.sendKey("Enter");
  EXPECT_TRUE(pressUntil(s, "Enter", [](const std::string& screen) { return has(screen, "bernommen werden?"); }));
  s.sendKey("Enter");
  EXPECT_TRUE(s.waitFor("Bitte geben Sie nun die Namen")) << s.screenText();
  s.type("jörg");
  s.sendKey("Enter");
  s.type("blätz");
  s.sendKey("Enter");
  EXPECT_TRUE(s.waitFor("EINGABEN OKAY?")) << s.screenText();
  s.sendKey("Enter");
  EXPECT_TRUE(s.waitFor("Noch 6 Tag(e)")) << s.screenText();
  std::vector<std::u32string> rows;
  for (const std::string& row : s.screen()) rows.push_back(decoded(row));
  return rows;
}

// Every cell whose character in the reference the test looks at stands in
// the same row and column, with the same character.
void expectSameCells(const std::vector<std::u32string>& shown, const std::vector<std::u32string>& reference,
                     bool (*looksAt)(char32_t)) {
  ASSERT_EQ(shown.size(), reference.size());
  for (size_t r = 0; r < shown.size(); ++r) {
    SCOPED_TRACE(::testing::Message() << "row " << r + 1);
    ASSERT_EQ(shown[r].size(), reference[r].size());
    for (size_t c = 0; c < shown[r].size(); ++c) {
      if (looksAt(reference[r][c])) {
        EXPECT_EQ(shown[r][c], reference[r][c]) << "column " << c + 1;
      }
    }
  }
}

class EndToEndCharset : public EndToEndTest {
 protected:
  std::vector<std::u32string> utf8Screen() {
    ScratchFolder f;
    return stableScreen(gameProgram("KORVEN1.EXE", f.path()));
  }
};

TEST_F(EndToEndCharset, AsciiOnlyShowsOneLetterPerCellInItsColumn) {
  TmuxSession::Options o = options();
  o.locale = "C";
  const auto shown = stableScreen(o);
  const auto reference = utf8Screen();
  expectSameCells(shown, reference, [](char32_t c) { return c < 0x80; });
  EXPECT_EQ(shown[4].substr(0, 14), U"x BARVERMOGEN ");
  EXPECT_EQ(shown[6].substr(30, 8), U"xBLaTZ  ");
  EXPECT_EQ(shown[21].substr(30, 28), U"x (4) TRAININGSGELANDE   (0)");
}

// A UTF-8 terminal whose locale is not installed here: the environment
// names UTF-8, so the screen is the same as in C.UTF-8, umlauts and
// frames included.
TEST_F(EndToEndCharset, AUtf8LocaleThatIsNotInstalledStillGetsUtf8) {
  TmuxSession::Options o = options();
  o.locale = "xx_XX.UTF-8";
  const auto shown = stableScreen(o);
  EXPECT_EQ(shown, utf8Screen());
  EXPECT_EQ(shown[4].substr(1, 13), U" BARVERMÖGEN ");
  EXPECT_TRUE(isBoxDrawing(shown[4][0])) << "the frame's line";
}

// A terminal in ISO 8859-1 (a locale built for the test, the screen seen
// through a converter to this test's UTF-8 terminal).
TEST_F(EndToEndCharset, Latin1ShowsTheUmlautsThemselvesInTheirColumns) {
  if (std::system("command -v luit >/dev/null 2>&1") != 0) GTEST_SKIP() << "luit is not installed";
  ScratchFolder localeFolder;
  const std::string locales = localeFolder.path().string();
  if (!buildGermanLocale(localeFolder.path(), "ISO-8859-1"))
    GTEST_SKIP() << "no ISO 8859-1 locale can be built here";
  TmuxSession::Options o = options();
  o.locale = "de_DE.ISO-8859-1";
  o.localePath = locales;
  o.runUnder = "luit -encoding ISO8859-1 --";
  // The terminal is described as what it is: tmux, which repeats only a
  // character of ASCII (REP), while the converter hands it the frames'
  // lines as other characters. How the frames look is up to the converter.
  o.term = "tmux-256color";
  const auto shown = stableScreen(o);
  const auto reference = utf8Screen();
  expectSameCells(shown, reference, [](char32_t c) { return !isBoxDrawing(c); });
  EXPECT_EQ(shown[4].substr(1, 13), U" BARVERMÖGEN ");
  EXPECT_EQ(shown[1].substr(12, 4), U"JöRG");
}

}  // namespace
}  // namespace korven::testing
