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
  for (char ch : text) {
    if (row > screenRows) break;
    Cell& cell = at(row, column);
    cell.ch = static_cast<unsigned char>(ch);
    cell.fg = static_cast<std::uint8_t>(fg);
    cell.bg = static_cast<std::uint8_t>(bg);
    if (++column > screenColumns) {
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
