/*
 * Draws dialogue text in code page 437 and turns key presses into answers. A ScreenText keeps its
 * parts unresolved until it is drawn, when the kit asks for the bytes of the console's current
 * language. The questions share one pattern: an offer tells the console which keys count, then a
 * key is read, and keys that do not fit lead to another offer. The yes/no question is built on the
 * cursor menu, and the message panels print through the same console. Printing without explicit
 * colours uses the console's current ones, so setColor has to come before it.
 */
#include "common/screen.h"

#include <algorithm>

#include "common/cp437.h"
#include "common/numbers.h"

namespace korven {

const std::string lettersSet = " ,abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZäöüÄÖÜß"_cp437;
const std::string digitsSet = "1234567890.";
// Has to stay below the two sets it joins: globals in one source file are initialised in order of
// definition.
const std::string nameSet = lettersSet + digitsSet;

// Width and height count the inside, so the frame adds a cell on each side: at row 5 with height 3
// the borders stand on rows 5 and 9.
void Kit::drawBox(int row, int column, int width, int height) {
  const std::string horizontal(static_cast<size_t>(width), U'─'_cp437);
  con.printAt(row, column, "┌"_cp437 + horizontal + "┐"_cp437);
  const std::string middle = "│"_cp437 + std::string(static_cast<size_t>(width), ' ') + "│"_cp437;
  for (int i = 1; i <= height; ++i) con.printAt(row + i, column, middle);
  con.printAt(row + height + 1, column, "└"_cp437 + horizontal + "┘"_cp437);
}

ScreenText ScreenText::counted(const Text& text, double count) {
  ScreenText t(text);
  t.first_.count = count;
  return t;
}

ScreenText ScreenText::perLanguage(std::string german, std::string english) {
  ScreenText t(std::move(german));
  t.first_.english = std::move(english);
  return t;
}

void ScreenText::Part::appendIn(Language language, bool joined, std::string& out) const {
  if (text != nullptr) {
    // No count becomes 0, which picks the ordinary text; only a count of exactly 1 selects the
    // singular.
    const double n = count.value_or(0);
    out += joined ? text->joined(language, n) : text->in(language, n);
  } else {
    // An English string that is set but empty still wins, so the part vanishes in English; when
    // none is set, the same bytes serve both languages.
    out += english && language == Language::English ? std::string_view(*english) : std::string_view(bytes);
  }
}

std::string ScreenText::in(Language language) const {
  const bool joined = !more_.empty();
  std::string out;
  first_.appendIn(language, joined, out);
  for (const Part& part : more_) part.appendIn(language, joined, out);
  // A single entry keeps its own length here. A joined line is measured against its German form,
  // so 14 English cells against 20 German ones gain 6 blanks. The nested call asks for German and
  // so cannot recurse again.
  if (joined && language != Language::German) {
    const size_t german = in(Language::German).size();
    if (out.size() < german) out.resize(german, ' ');
  }
  return out;
}

ScreenText money(double value) {
  // Both languages format the same float, so large amounts are rounded alike: 16,777,217 becomes
  // 16,777,216.
  const auto amount = static_cast<float>(value);
  return ScreenText::perLanguage(numberText(amount), groupedNumberText(amount) + std::string(" DM"_t.in(Language::English)));
}

ScreenText operator+(ScreenText first, const ScreenText& second) {
  // Flattens the second text into the first, keeping the order of parts. A non-empty more_ is also
  // what switches rendering to the joined form.
  first.more_.push_back(second.first_);
  first.more_.insert(first.more_.end(), second.more_.begin(), second.more_.end());
  return first;
}

Key Kit::waitKey() { return waitKey(KeyOffer::of(KeyOffer::Kind::AnyKey)); }

Key Kit::waitKey(const KeyOffer& offer) {
  // Dropping comes before the offer, so a key typed ahead cannot answer a question not yet asked,
  // while one pressed after the offer is kept.
  con.dropPendingKeys();
  offerKeys(offer);
  return con.readKey();
}

int Kit::ask(std::string_view keys) {
  std::string named(keys);
  for (char& c : named) c = keys::capital(c);
  const KeyOffer offer = choiceOf(named);
  for (;;) {
    // Place 0 means no match and asks again, dropping pending keys each time.
    if (const int place = waitKey(offer).placeAmong(keys)) return place;
  }
}

// Moving wraps at both ends: with 3 items, on from 3 goes to 1 and back from 1 goes to 3. A start
// of 0 highlights nothing, and Enter then returns 0.
int Kit::choose(const MenuItems& items, MenuLayout layout, int start) {
  const int count = static_cast<int>(items.size());
  KeyOffer offer = KeyOffer::of(layout.across() ? KeyOffer::Kind::MenuAcross : KeyOffer::Kind::MenuDown);
  const int back = layout.across() ? keys::left : keys::up;
  const int on = layout.across() ? keys::right : keys::down;
  auto draw = [&](int i) {
    con.printAt(layout.row(i), layout.column(i), i >= 1 && i <= count ? text(items[static_cast<size_t>(i - 1)]) : "");
  };
  int choice = start;
  con.setColor(colours_.normalFg, colours_.normalBg);
  // Items before start are not drawn here; they appear only once the cursor reaches them.
  for (int i = choice; i <= count; ++i) draw(i);
  for (;;) {
    con.setColor(colours_.selectedFg, colours_.selectedBg);
    draw(choice);
    con.setColor(colours_.normalFg, colours_.normalBg);
    offer.itemRow = layout.row(choice);
    offer.itemColumn = layout.column(choice);
    offer.itemWidth = choice >= 1 && choice <= count ? static_cast<int>(text(items[static_cast<size_t>(choice - 1)]).size()) : 0;
    for (;;) {
      offerKeys(offer);
      const Key k = con.readKey();
      if (k.isControl(keys::enter)) return choice;
      if (k.isExtended(back) || k.isExtended(on)) {
        // The normal colours are already set, so this removes the highlight before the choice
        // moves.
        draw(choice);
        if (k.isExtended(back)) choice = choice - 1 < 1 ? count : choice - 1;
        else choice = choice + 1 > count ? 1 : choice + 1;
        break;
      }
    }
  }
}

// The buffer stays exactly maxLength characters long, padded with blanks, and pos counts cells
// from 1, so maxLength must be at least 1.
std::string Kit::editLine(int row, int column, int maxLength, std::string_view allowed) {
  const size_t n = static_cast<size_t>(maxLength);
  std::string buffer(n, ' ');
  size_t pos = 1;
  bool insert = false;
  // Amounts allow no letters.
  const KeyOffer offer =
      KeyOffer::of(allowed.find('A') == std::string_view::npos ? KeyOffer::Kind::NumberField : KeyOffer::Kind::TextField);
  con.printAt(row, column, buffer);
  for (;;) {
    con.locate(row, column + static_cast<int>(pos) - 1);
    con.setCursorVisible(true);
    Key k;
    // A read may come back without a key; the offer is then made again before the next read.
    while (k.none()) {
      offerKeys(offer);
      k = con.readKey();
    }
    con.setCursorVisible(false);
    if (k.isCharacter()) {
      const char c = asTypedInto(k.character(), allowed);
      if (allowed.find(c) == std::string_view::npos) continue;
      if (!insert) {
        buffer[pos - 1] = c;
        con.locate(row, column + static_cast<int>(pos) - 1);
        con.print(std::string(1, c), true);
      } else {
        // Inserting is refused once the last cell is filled, so no typed character is pushed out
        // of the field.
        if (buffer.back() != ' ') continue;
        // With n = 5, "abc  " and pos 2, typing x gives "a" + "x" + "bc ": one trailing blank is
        // given up and the length holds.
        buffer = buffer.substr(0, pos - 1) + c + buffer.substr(pos - 1, n - pos);
        con.printAt(row, column, buffer);
      }
      // At the last cell the cursor stays put, so further typing in overwrite mode replaces that
      // character.
      if (pos < n) ++pos;
      continue;
    }
    if (k.isControl(keys::enter)) break;
    if (k.isExtended(keys::right)) {
      if (pos < n) ++pos;
    } else if (k.isExtended(keys::left)) {
      if (pos > 1) --pos;
    } else if (k.isExtended(keys::home)) {
      pos = 1;
    } else if (k.isExtended(keys::end)) {
      pos = n;
    } else if (k.isExtended(keys::del)) {
      buffer = buffer.substr(0, pos - 1) + buffer.substr(pos) + " ";
      con.printAt(row, column, buffer);
    } else if (k.isControl(keys::backspace)) {
      if (pos > 1) {
        // Removes the character left of the cursor: "abc  " at pos 3 becomes "ac   " and pos goes
        // to 2.
        buffer = buffer.substr(0, pos - 2) + buffer.substr(pos - 1) + " ";
        con.printAt(row, column, buffer);
        --pos;
      }
    } else if (k.isExtended(keys::ins)) {
      insert = !insert;
    }
  }
  while (!buffer.empty() && buffer.back() == ' ') buffer.pop_back();
  con.setCursorVisible(false);
  return buffer;
}

void Kit::tell(const Panel& panel, const Lines& lines, Wait wait) {
  if (panel.colours) con.setColor(panel.colours->fg, panel.colours->bg);
  for (int i = 0; i < panel.lineCount; ++i) {
    const size_t at = static_cast<size_t>(i);
    con.printAt(panel.row + i, panel.column, at < lines.size() ? text(lines[at]) : std::string());
  }
  // This wait drops earlier keys, so one typed ahead does not dismiss the message.
  if (wait == Wait::ForKey) waitKey();
}

void Kit::prompt(const Panel& panel, const ScreenText& line) {
  if (const std::optional<Colours> c = panel.frame ? panel.frame : panel.colours) con.setColor(c->fg, c->bg);
  con.printAt(panel.row, panel.column, text(line));
}

void Kit::place(const PanelPlace& at, const ScreenText& line) {
  con.printAt(at.row, at.column, at.colours.fg, at.colours.bg, text(line));
}

void Kit::showTitle(const Panel& panel, const ScreenText& title) {
  if (panel.title) place(*panel.title, title);
}

void Kit::clear(const Panel& panel) {
  if (const std::optional<PanelPlace>& t = panel.title) con.printAt(t->row, t->column, t->blank.fg, t->blank.bg, blanks(t->width));
  clearLines(panel);
}

void Kit::blankLine(const Panel& panel, int line) {
  if (panel.colours) con.setColor(panel.colours->fg, panel.colours->bg);
  con.printAt(panel.row + line - 1, panel.column, blanks(static_cast<size_t>(panel.width)));
}

bool Kit::confirm(const Panel& panel) {
  // The panel must have a question; value() throws std::bad_optional_access otherwise.
  const PanelPlace& question = panel.question.value();
  place(question, "  JA       NEIN "_t);
  const int choice = chooseYesNo(question.row, question.column);
  con.printAt(question.row, question.column, question.blank.fg, question.blank.bg, blanks(static_cast<size_t>(question.width)));
  return choice == 1;
}

int Kit::chooseYesNo(int row, int column) {
  // From column 6, JA covers 6 to 11 and NEIN 17 to 22 in German, which together span the 17 cells
  // confirm blanks afterwards.
  return choose({"  JA  "_t, " NEIN "_t}, Across{.row = row, .firstColumn = column, .step = 11});
}

// One byte is one character in code page 437, so a cut cannot split an umlaut; a shorter text
// comes back whole.
std::string firstChars(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }

std::string padName(std::string_view name) {
  std::string s(name.substr(0, nameLength));
  s.resize(nameLength, ' ');
  return s;
}

}  // namespace korven
