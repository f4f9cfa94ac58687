#include "common/console.h"

#include <algorithm>

#include "common/cp437.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korven {

namespace {

static_assert(sizeof(Cell) == 4);

// Fills n cells with the characters and one colour setting. The race redraws
// its message lines after every step, so this is the game's hottest loop.
void fillCells(Cell* cell, const char* from, size_t n, std::uint8_t foreground, std::uint8_t background) {
#if defined(__SSE2__)
  if (n >= 8) {
    // Sixteen or eight characters at a time, each widened to its cell word
    // (character, foreground, background, zero); the last eight overlap.
    const __m128i colours = _mm_set1_epi32(static_cast<int>((foreground << 8) | (background << 16)));
    const __m128i zero = _mm_setzero_si128();
    auto store8 = [&](Cell* to, __m128i bytes) {
      const __m128i words = _mm_unpacklo_epi8(bytes, zero);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_or_si128(_mm_unpacklo_epi16(words, zero), colours));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), _mm_or_si128(_mm_unpackhi_epi16(words, zero), colours));
    };
    size_t k = 0;
    for (; k + 16 <= n; k += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
      store8(cell + k, bytes);
      store8(cell + k + 8, _mm_unpackhi_epi64(bytes, bytes));
    }
    if (k + 8 <= n) {
      store8(cell + k, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + k)));
      k += 8;
    }
    if (k < n) store8(cell + n - 8, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + n - 8)));
    return;
  }
#endif
  Cell filled;
  filled.fg = foreground;
  filled.bg = background;
  for (size_t k = 0; k < n; ++k) {
    filled.ch = static_cast<unsigned char>(from[k]);
    cell[k] = filled;
  }
}

}  // namespace

void ScreenBuffer::print(std::string_view text, bool endLine) {
  const auto foreground = static_cast<std::uint8_t>(fg);
  const auto background = static_cast<std::uint8_t>(bg);
  if (row <= screenRows && text.size() < static_cast<size_t>(screenColumns - column + 1)) {
    // Most texts end within their row.
    fillCells(&at(row, column), text.data(), text.size(), foreground, background);
    column += static_cast<int>(text.size());
    if (endLine) {
      column = 1;
      if (row < screenRows) ++row;  // no scrolling on the last row
    }
    return;
  }
  size_t i = 0;
  while (i < text.size() && row <= screenRows) {
    const size_t room = static_cast<size_t>(screenColumns - column + 1);
    const size_t n = std::min(room, text.size() - i);
    fillCells(&at(row, column), text.data() + i, n, foreground, background);
    i += n;
    column += static_cast<int>(n);
    if (column > screenColumns) {
      column = 1;
      ++row;
    }
  }
  if (endLine && row <= screenRows && !(column == 1 && !text.empty())) {
    column = 1;
    ++row;
  }
  if (row > screenRows) {
    // No scrolling: the cursor stays on the last row.
    row = screenRows;
    column = text.empty() ? 1 : column;
  }
}

void ScreenBuffer::clear() {
  for (auto& line : cells)
    for (auto& cell : line) cell = Cell{' ', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
  row = 1;
  column = 1;
}

}  // namespace korven

namespace korven {

void Console::showScreen(const ScreenBuffer& screen) {
  // Row by row, a print for each run of one colour; the last cell of the
  // screen alone, so that nothing runs on past it.
  for (int r = 1; r <= screenRows; ++r) {
    for (int c = 1; c <= screenColumns;) {
      const Cell& first = screen.at(r, c);
      std::string run;
      int end = c;
      while (end <= screenColumns && screen.at(r, end).fg == first.fg && screen.at(r, end).bg == first.bg)
        run += static_cast<char>(screen.at(r, end++).ch);
      setColor(first.fg, first.bg);
      locate(r, c);
      print(run, false);
      c = end;
    }
  }
  setColor(screen.fg, screen.bg);
  locate(screen.row, screen.column);
  setCursorVisible(screen.cursorVisible);
}

}  // namespace korven
