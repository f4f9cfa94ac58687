// The screen as a picture, against golden images: the title, the names
// screen with its cursor, and a chart of every glyph in every colour.
// KORVEN_UPDATE_GOLDEN=1 writes the pictures as the new golden images.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/cp437.h"
#include "common/render.h"
#include "management/management.h"
#include "support/fixtures.h"
#include "support/png_image.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using testing::goldenImage;
using testing::readPng;
using testing::writePng;

// An unreadable file gives an empty string. gzread returns 0 at the end and a negative number on
// an error, and both end the loop, so a damaged file gives only the bytes unpacked so far; it is
// left to fontFromPsf to refuse them.
std::string gunzipFile(const std::string& path) {
  std::string out;
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) return out;
  char buf[4096];
  int n = 0;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  gzclose(f);
  return out;
}

const Font& debianFont() {
  // The font is unpacked and parsed once, on the first call. If the lambda throws, the static
  // stays uninitialised and the next call tries again.
  static const Font font = [] {
    const auto parsed = fontFromPsf(gunzipFile(KORVEN_FONT_FILE));
    if (!parsed) throw std::runtime_error("no usable font in " KORVEN_FONT_FILE);
    return *parsed;
  }();
  return font;
}

// Compares with tests/golden/<name>.png; on a difference the picture is
// left beside the test's temporary files for a look.
void expectGolden(const ScreenBuffer& screen, const std::string& name) {
  Picture picture;
  renderScreen(screen, debianFont(), picture);
  const fs::path golden = goldenImage(name);
  // The variable counts as set whatever its value. The early return skips the comparison, so such
  // a run writes pictures but checks none.
  if (std::getenv("KORVEN_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(writePng(golden, picture)) << golden;
    return;
  }
  Picture expected;
  // readPng also refuses an image of another size than the screen picture, so a golden image with
  // the wrong dimensions fails here, before any pixels are compared.
  ASSERT_TRUE(readPng(golden, expected)) << "cannot read " << golden;
  if (picture.rgba != expected.rgba) {
    const fs::path actual = fs::path(::testing::TempDir()) / ("korven-" + name + ".png");
    writePng(actual, picture);
    ADD_FAILURE() << name << " differs from " << golden << "; the picture drawn is " << actual;
  }
}

// Runs the stable program on the in-memory screen until it waits for a key
// that was not typed: the screen at that wait.
ScreenBuffer screenAfter(const std::string& utf8Keys, std::initializer_list<std::string> specialKeys = {}) {
  testing::TestEnv t;
  // The special keys are queued ahead of the text, so they can lead through the menus to the field
  // where the text is typed.
  for (const auto& k : specialKeys) t.console.key(k);
  t.console.typeText(utf8Keys);
  try {
    // Running out of keys is the expected end and leaves the screen as it stood at that wait. Any
    // other exception goes on to the test.
    runManagement(t.env);
  } catch (const KeyScriptExhausted&) {
  }
  return t.console.screen();
}

TEST(Render, TitleScreen) { expectGolden(screenAfter(""), "title"); }

TEST(Render, NamesScreenWithUmlautsAndTheCursorInTheField) {
  // Title, NEIN to the resume question, introduction, two players, then a
  // name with umlauts typed and the cursor after it.
  const std::string enter = keys::plain(keys::enter);
  const std::string right = keys::extended(keys::right);
  // The first Enter leaves the title, right and Enter choose NEIN, the next Enter leaves the
  // introduction, and right and Enter choose two players.
  const ScreenBuffer screen = screenAfter("Jörg Weiß", {enter, right, enter, enter, right, enter});
  // Asserted before expectGolden, so that an update run cannot store a golden image without the
  // cursor.
  ASSERT_TRUE(screen.cursorVisible);
  expectGolden(screen, "names");
}

TEST(Render, EveryGlyphInEveryColour) {
  ScreenBuffer screen;
  screen.setColor(7, 0);
  screen.clear();
  for (int b = 0; b < 256; ++b) {
    screen.setColor(7, 0);
    // Four rows of 64 glyphs: byte 219 (0xDB) goes to row 1 + 3 = 4, column 1 + 27 = 28.
    screen.locate(1 + b / 64, 1 + b % 64);
    screen.print(std::string(1, static_cast<char>(b)), false);
  }
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg) {
      screen.setColor(fg, bg);
      // Each background has its own row, 6 to 13, and each text colour four columns; colour 15
      // starts at column 61 and ends at 64, as wide as the glyph rows above.
      screen.locate(6 + bg, 1 + fg * 4);
      screen.print("\xDB\xB1\x84\xE1", false);  // full block, shade, ä, ß
    }
  expectGolden(screen, "glyphs");
}

TEST(Render, GlyphsArePlacedByTheirCodePage437Characters) {
  const Font& font = debianFont();
  // The glyphs lie one after another, glyphHeight entries each. An entry holds one pixel row as
  // bits, so 0xFF is a row with all eight pixels set.
  auto glyph = [&](int b, int row) { return font.rows[static_cast<size_t>(b * glyphHeight + row)]; };
  for (int row = 0; row < glyphHeight; ++row) {
    EXPECT_EQ(glyph(0xDB, row), 0xFF) << "full block";
    EXPECT_EQ(glyph(' ', row), 0) << "blank";
    EXPECT_EQ(glyph(0, row), 0) << "byte 0 shows as a blank";
    // Only the two middle pixels are required, so a font may draw the line thicker.
    EXPECT_EQ(glyph(0xB3, row) & 0x18, 0x18) << "vertical line";
  }
  // The two rows are combined, so the line may lie in either of them.
  EXPECT_EQ(glyph(0xC4, 7) | glyph(0xC4, 8), 0xFF) << "horizontal line";
  // ä and a share their lower part, the dots make the difference.
  bool dots = false;
  // One differing row among the top six is enough.
  for (int row = 0; row < 6; ++row) dots = dots || glyph(0x84, row) != glyph('a', row);
  EXPECT_TRUE(dots);
  EXPECT_EQ(glyph(0x84, 12), glyph('a', 12));
}

TEST(Render, FontsThatAreNotPsfOrLackGlyphsAreRefused) {
  EXPECT_FALSE(fontFromPsf(""));
  EXPECT_FALSE(fontFromPsf("not a font at all"));
  std::string psf = gunzipFile(KORVEN_FONT_FILE);
  // The untouched font must parse first. Otherwise the refusals below would prove nothing, and an
  // empty string would have no byte 2 to change.
  ASSERT_TRUE(fontFromPsf(psf));
  // 4 + 256 * 16 = 4100 bytes keep the PSF1 header and 256 glyphs of 16 rows, and cut off what
  // follows.
  EXPECT_FALSE(fontFromPsf(psf.substr(0, 4 + 256 * 16))) << "no Unicode table";
  std::string noTable = psf;
  // Byte 2 is the mode byte of the PSF1 header. The table itself is still in the data, but nothing
  // announces it any more.
  noTable[2] = 0;
  EXPECT_FALSE(fontFromPsf(noTable)) << "table flag cleared";
}

TEST(Render, CursorIsTwoLinesAtTheFootOfItsCellInTheTextColour) {
  ScreenBuffer screen;
  screen.setColor(14, 1);
  screen.clear();
  screen.locate(3, 5);
  screen.cursorVisible = true;
  Picture picture;
  renderScreen(screen, debianFont(), picture);
  // Packs red, green and blue as 0xRRGGBB to match the palette entries. Alpha is left out and
  // checked on its own at the end.
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &picture.rgba[static_cast<size_t>((y * pictureWidth + x) * 4)];
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
  };
  // Rows and columns count from 1, so the cell at row 3, column 5 has four cells to its left and
  // two rows above it.
  const int x = 4 * glyphWidth;
  const int y = 2 * glyphHeight;
  EXPECT_EQ(pixel(x, y + 13), vgaPalette[1]);
  EXPECT_EQ(pixel(x, y + 14), vgaPalette[14]);
  EXPECT_EQ(pixel(x + 7, y + 15), vgaPalette[14]);
  EXPECT_EQ(pixel(x + 8, y + 15), vgaPalette[1]) << "next cell untouched";
  EXPECT_EQ(picture.rgba[3], 255) << "opaque";
}

TEST(Render, ScaledPicturesAreTheWholePictureMagnified) {
  const ScreenBuffer screen = screenAfter("Jörg", {keys::plain(keys::enter), keys::extended(keys::right),
                                                  keys::plain(keys::enter), keys::plain(keys::enter),
                                                  keys::plain(keys::enter)});
  ASSERT_TRUE(screen.cursorVisible);
  Picture one;
  renderScreen(screen, debianFont(), one);
  for (const int scale : {1, 2, 3, 4}) {
    std::vector<std::uint8_t> big;
    renderScreenScaled(screen, debianFont(), scale, big);
    ASSERT_EQ(big.size(), one.rgba.size() * static_cast<size_t>(scale * scale)) << scale;
    const size_t width = static_cast<size_t>(pictureWidth * scale);
    // Counts the wrong pixels, so that a bad scale reports one failure and not one for each pixel.
    size_t wrong = 0;
    // A pixel of the large picture must equal the one at its coordinates divided by the scale,
    // rounded down: at scale 3, x 7 and y 4 come from x 2 and y 1.
    for (size_t y = 0; y < static_cast<size_t>(pictureHeight * scale); ++y)
      for (size_t x = 0; x < width; ++x)
        wrong += std::memcmp(&big[(y * width + x) * 4],
                             &one.rgba[((y / static_cast<size_t>(scale)) * pictureWidth + x / static_cast<size_t>(scale)) * 4], 4) != 0;
    EXPECT_EQ(wrong, 0u) << "pixels off at scale " << scale;
  }
  std::vector<std::uint8_t> held;
  renderScreenScaled(screen, debianFont(), 9, held);
  EXPECT_EQ(held.size(), one.rgba.size() * maxPictureScale * maxPictureScale) << "held at the largest scale";
  // The vector still holds the largest picture here, so this also shows that a smaller one
  // replaces it completely.
  renderScreenScaled(screen, debianFont(), 0, held);
  EXPECT_EQ(held, one.rgba) << "held at 1";
}

}  // namespace
}  // namespace korven
