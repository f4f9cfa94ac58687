// The text screen as a picture: 80 x 25 cells of an 8 x 16 bitmap font in
// the 16 colours of the VGA text palette, 640 x 400 pixels. Pure data in,
// pixels out, so any window or page can show the game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/console.h"

namespace korven {

constexpr int glyphWidth = 8;
constexpr int glyphHeight = 16;
constexpr int pictureWidth = screenColumns * glyphWidth;
constexpr int pictureHeight = screenRows * glyphHeight;

// 256 glyphs in code page 437 order, 16 rows of 8 pixels each (highest bit
// leftmost).
struct Font {
  std::array<std::uint8_t, 256 * glyphHeight> rows{};
};

// A PC Screen Font (version 1, 8 x 16) with its Unicode table, its glyphs
// put into code page 437 order through that table; nothing when the bytes
// are no such font or lack a glyph of code page 437.
std::optional<Font> fontFromPsf(std::string_view bytes);

// The colour of each DOS colour number as 0xRRGGBB.
extern const std::array<std::uint32_t, 16> vgaPalette;

// Red, green, blue, alpha for each pixel, row by row.
struct Picture {
  std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(pictureWidth * pictureHeight * 4);
};

// Draws every cell, and the cursor as two lines at the foot of its cell in
// the cell's text colour when it is visible.
void renderScreen(const ScreenBuffer& screen, const Font& font, Picture& picture);

// The same picture drawn `scale` times as wide and high (1..4), each pixel a
// square of scale x scale, into `rgba` (resized to fit): a page that must
// shrink the picture a little to fit its room starts from the next whole
// multiple, so that every stroke stays as thick as its neighbours.
constexpr int maxPictureScale = 4;
void renderScreenScaled(const ScreenBuffer& screen, const Font& font, int scale, std::vector<std::uint8_t>& rgba);

}  // namespace korven
