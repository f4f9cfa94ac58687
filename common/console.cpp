#include "common/console.h"

#include <algorithm>

namespace korven {

void ScreenBuffer::setColor(int foreground, int background) {
  fg = std::clamp(foreground, 0, 15);
  bg = std::clamp(background, 0, 7);
}

void ScreenBuffer::locate(int r, int c) {
  row = std::clamp(r, 1, screenRows);
  column = std::clamp(c, 1, screenColumns);
}

void ScreenBuffer::print(std::string_view text, bool endLine) {
  const auto foreground = static_cast<std::uint8_t>(fg);
  const auto background = static_cast<std::uint8_t>(bg);
  size_t i = 0;
  // Row by row: the race redraws lines after every step, so this is hot.
  while (i < text.size() && row <= screenRows) {
    const size_t room = static_cast<size_t>(screenColumns - column + 1);
    const size_t n = std::min(room, text.size() - i);
    Cell* cell = &at(row, column);
    for (size_t k = 0; k < n; ++k) {
      cell[k].ch = static_cast<unsigned char>(text[i + k]);
      cell[k].fg = foreground;
      cell[k].bg = background;
    }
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
