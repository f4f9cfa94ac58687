#include "common/screen.h"

#include "common/cp437.h"

namespace korven {

const std::string lettersSet = " ,abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZäöüÄÖÜß"_cp437;
const std::string digitsSet = "1234567890.";
const std::string nameSet = lettersSet + digitsSet;

void Kit::drawBox(int row, int column, int width, int height) {
  const std::string horizontal(static_cast<size_t>(width), U'─'_cp437);
  con.printAt(row, column, "┌"_cp437 + horizontal + "┐"_cp437);
  const std::string middle = "│"_cp437 + std::string(static_cast<size_t>(width), ' ') + "│"_cp437;
  for (int i = 1; i <= height; ++i) con.printAt(row + i, column, middle);
  con.printAt(row + height + 1, column, "└"_cp437 + horizontal + "┘"_cp437);
}

void Kit::waitKey() { waitKey(KeyOffer{}); }

void Kit::waitKey(const KeyOffer& offer) {
  con.dropPendingKeys();
  con.offerKeys(offer);
  lastKey = con.readKey();
}

int Kit::menuAcross(int choice, int row, int step, int firstColumn, int count) {
  auto place = [&](int i) { return (i - 1) * step + firstColumn; };
  con.setColor(colours_.normalFg, colours_.normalBg);
  for (int i = choice; i <= count; ++i) {
    con.locate(row, place(i));
    con.print(menuItems[static_cast<size_t>(i)], true);
  }
  for (;;) {
    con.setColor(colours_.selectedFg, colours_.selectedBg);
    con.printAt(row, place(choice), menuItems[static_cast<size_t>(choice)]);
    con.setColor(colours_.normalFg, colours_.normalBg);
    for (;;) {
      con.offerKeys(KeyOffer{KeyOffer::Kind::MenuAcross});
      const std::string k = con.readKey();
      if (k == keys::plain(keys::enter)) return choice;
      if (keys::isExtended(k, keys::left) || keys::isExtended(k, keys::right)) {
        con.printAt(row, place(choice), menuItems[static_cast<size_t>(choice)]);
        if (keys::isExtended(k, keys::left)) choice = choice - 1 < 1 ? count : choice - 1;
        else choice = choice + 1 > count ? 1 : choice + 1;
        break;
      }
    }
  }
}

int Kit::menuDown(int choice, int row, int column, int count) {
  con.setColor(colours_.normalFg, colours_.normalBg);
  for (int i = choice; i <= count; ++i) con.printAt(row + i, column, menuItems[static_cast<size_t>(i)]);
  for (;;) {
    con.setColor(colours_.selectedFg, colours_.selectedBg);
    con.printAt(row + choice, column, menuItems[static_cast<size_t>(choice)]);
    con.setColor(colours_.normalFg, colours_.normalBg);
    for (;;) {
      con.offerKeys(KeyOffer{KeyOffer::Kind::MenuDown});
      const std::string k = con.readKey();
      if (k == keys::plain(keys::enter)) return choice;
      if (keys::isExtended(k, keys::up) || keys::isExtended(k, keys::down)) {
        con.printAt(row + choice, column, menuItems[static_cast<size_t>(choice)]);
        if (keys::isExtended(k, keys::up)) choice = choice - 1 < 1 ? count : choice - 1;
        else choice = choice + 1 > count ? 1 : choice + 1;
        break;
      }
    }
  }
}

std::string Kit::editLine(int row, int column, int maxLength, std::string_view allowed) {
  const size_t n = static_cast<size_t>(maxLength);
  std::string buffer(n, ' ');
  size_t pos = 1;
  bool insert = false;
  // Amounts allow no letters.
  const KeyOffer offer{allowed.find('A') == std::string_view::npos ? KeyOffer::Kind::NumberField : KeyOffer::Kind::TextField};
  con.printAt(row, column, buffer);
  for (;;) {
    con.locate(row, column + static_cast<int>(pos) - 1);
    con.setCursorVisible(true);
    std::string k;
    while (k.empty()) {
      con.offerKeys(offer);
      k = con.readKey();
    }
    con.setCursorVisible(false);
    const bool special = static_cast<unsigned char>(k[0]) < 32;
    if (!special) {
      const char c = asTypedInto(k.back(), allowed);
      if (allowed.find(c) == std::string_view::npos) continue;
      if (!insert) {
        buffer[pos - 1] = c;
        con.locate(row, column + static_cast<int>(pos) - 1);
        con.print(std::string(1, c), true);
      } else {
        if (buffer.back() != ' ') continue;
        buffer = buffer.substr(0, pos - 1) + c + buffer.substr(pos - 1, n - pos);
        con.printAt(row, column, buffer);
      }
      if (pos < n) ++pos;
      continue;
    }
    const unsigned char code = static_cast<unsigned char>(k.back());
    const bool extended = k.size() == 2 && k[0] == '\0';
    if (!extended && code == keys::enter) break;
    if (extended && code == keys::right) {
      if (pos < n) ++pos;
    } else if (extended && code == keys::left) {
      if (pos > 1) --pos;
    } else if (extended && code == keys::home) {
      pos = 1;
    } else if (extended && code == keys::end) {
      pos = n;
    } else if (extended && code == keys::del) {
      buffer = buffer.substr(0, pos - 1) + buffer.substr(pos) + " ";
      con.printAt(row, column, buffer);
    } else if (!extended && code == keys::backspace) {
      if (pos > 1) {
        buffer = buffer.substr(0, pos - 2) + buffer.substr(pos - 1) + " ";
        con.printAt(row, column, buffer);
        --pos;
      }
    } else if (extended && code == keys::ins) {
      insert = !insert;
    }
  }
  while (!buffer.empty() && buffer.back() == ' ') buffer.pop_back();
  con.setCursorVisible(false);
  return buffer;
}

void Kit::showMessage() {
  con.printAt(20, 3, 7, 4, messageTitle);
  con.setColor(0, 3);
  for (int i = 1; i <= 4; ++i) {
    con.printAt(18 + i, 33, messageLines[static_cast<size_t>(i)]);
    messageLines[static_cast<size_t>(i)].clear();
  }
}

void Kit::clearMessage() {
  con.printAt(20, 3, 7, 4, blanks(26));
  clearMessageLines();
}

void Kit::clearMessageLines() {
  con.setColor(0, 3);
  for (int i = 1; i <= 4; ++i) con.printAt(18 + i, 33, blanks(47));
}

int Kit::askYesNo() {
  printAt(21, 6, 14, 1, "  JA       NEIN "_t);
  menuItems[1] = text("  JA  "_t);
  menuItems[2] = text(" NEIN "_t);
  const int choice = menuAcross(1, 21, 11, 6, 2);
  con.printAt(21, 6, 7, 4, blanks(17));
  return choice;
}

void Kit::showRaceMessageLines() {
  for (int i = 1; i <= 4; ++i) {
    con.printAt(18 + i, 2, messageLines[static_cast<size_t>(i)]);
    messageLines[static_cast<size_t>(i)].clear();
  }
}

void Kit::clearEntryMessages() {
  con.setColor(14, 0);
  for (int i = 1; i <= 3; ++i) con.printAt(7 + i, 2, blanks(27));
}

void Kit::clearRaceMessageLines() {
  for (int i = 1; i <= 4; ++i) con.printAt(18 + i, 2, blanks(27));
}

int pickHorse(Kit& kit, const GameState& state, int player) {
  const int count = state.player(player).horseCount;
  for (int k = 1; k <= count; ++k) {
    kit.menuItems[static_cast<size_t>(k)] = firstChars(state.horse(player, k).name, 10);
    kit.con.printAt(k + 6, 32, kit.menuItems[static_cast<size_t>(k)]);
  }
  return kit.menuDown(1, 6, 32, count);
}

int countTrainableHorses(const GameState& state, int player) {
  int n = state.player(player).horseCount;
  for (int k = 1; k <= state.player(player).horseCount; ++k) {
    const Horse& h = state.horse(player, k);
    if (h.pastureDays > 0 || h.health < 50) --n;
  }
  return n;
}

std::string firstChars(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }

std::string padName(std::string_view name) {
  std::string s(name.substr(0, nameLength));
  s.resize(nameLength, ' ');
  return s;
}

}  // namespace korven
