#include "common/render.h"

#include <cstring>

#include "common/cp437.h"

namespace korven {

const std::array<std::uint32_t, 16> vgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

std::optional<Font> fontFromPsf(std::string_view bytes) {
  // Header: magic 36 04, mode, bytes per glyph; mode bit 0: 512 glyphs,
  // bit 1 (or 2): a Unicode table follows the glyphs.
  if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0x36 || static_cast<unsigned char>(bytes[1]) != 0x04)
    return std::nullopt;
  const unsigned mode = static_cast<unsigned char>(bytes[2]);
  const size_t height = static_cast<unsigned char>(bytes[3]);
  const size_t count = (mode & 1) != 0 ? 512 : 256;
  if (height != glyphHeight || (mode & 6) == 0 || bytes.size() < 4 + count * height) return std::nullopt;

  // The table lists for each glyph its Unicode characters (16 bits, low
  // byte first), then FFFF; FFFE starts sequences, which are not needed.
  std::vector<std::vector<char32_t>> chars(count);
  size_t glyph = 0;
  bool inSequence = false;
  for (size_t i = 4 + count * height; i + 1 < bytes.size() && glyph < count; i += 2) {
    const char32_t u = static_cast<unsigned char>(bytes[i]) | static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (u == 0xFFFF) {
      ++glyph;
      inSequence = false;
    } else if (u == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence) {
      chars[glyph].push_back(u);
    }
  }

  Font font;
  for (int b = 0; b < 256; ++b) {
    const char32_t wanted = cp437ToUnicode(static_cast<unsigned char>(b));
    auto carries = [&](size_t g) {
      for (char32_t u : chars[g])
        if (u == wanted) return true;
      return false;
    };
    // The glyph at the byte's own place wins when several carry the character.
    std::optional<size_t> found;
    if (carries(static_cast<size_t>(b))) found = static_cast<size_t>(b);
    for (size_t g = 0; g < count && !found; ++g)
      if (carries(g)) found = g;
    if (!found) return std::nullopt;
    std::memcpy(&font.rows[static_cast<size_t>(b) * glyphHeight], bytes.data() + 4 + *found * height, glyphHeight);
  }
  return font;
}

void renderScreen(const ScreenBuffer& screen, const Font& font, Picture& picture) {
  renderScreenScaled(screen, font, 1, picture.rgba);
}

void renderScreenScaled(const ScreenBuffer& screen, const Font& font, int scale, std::vector<std::uint8_t>& rgba) {
  scale = scale < 1 ? 1 : scale > maxPictureScale ? maxPictureScale : scale;
  const size_t width = static_cast<size_t>(pictureWidth * scale);
  rgba.resize(width * static_cast<size_t>(pictureHeight * scale) * 4);
  const bool cursor = screen.cursorVisible;
  std::uint32_t palette[16];
  for (size_t i = 0; i < 16; ++i) {
    const std::uint32_t c = vgaPalette[i];
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                   static_cast<std::uint8_t>(c), 255};
    std::memcpy(&palette[i], bytes, 4);
  }
  // Each glyph row is widened once into a row of the picture, which is then
  // copied for the other scale - 1 rows of its square.
  for (int r = 1; r <= screenRows; ++r) {
    for (int y = 0; y < glyphHeight; ++y) {
      std::uint8_t* const line = rgba.data() + static_cast<size_t>(((r - 1) * glyphHeight + y) * scale) * width * 4;
      std::uint8_t* p = line;
      for (int c = 1; c <= screenColumns; ++c) {
        const Cell& cell = screen.at(r, c);
        const bool cursorHere = cursor && r == screen.row && c == screen.column && y >= glyphHeight - 2;
        const unsigned bits = cursorHere ? 0xFFu : font.rows[static_cast<size_t>(cell.ch) * glyphHeight + static_cast<size_t>(y)];
        const std::uint32_t fg = palette[cell.fg & 15];
        const std::uint32_t bg = palette[cell.bg & 15];
        for (int x = 0; x < glyphWidth; ++x) {
          const std::uint32_t colour = ((bits >> (7 - x)) & 1u) != 0 ? fg : bg;
          for (int k = 0; k < scale; ++k, p += 4) std::memcpy(p, &colour, 4);
        }
      }
      for (int k = 1; k < scale; ++k) std::memcpy(line + static_cast<size_t>(k) * width * 4, line, width * 4);
    }
  }
}

}  // namespace korven
