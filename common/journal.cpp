/*
 * Writes the keys a game takes as lines of text, reads such text back, and plays it again so that
 * a game returns to the point it had reached. JournalConsole stands between the game and the
 * host's console: output goes to a mirror screen and, except in a replay, to the host as well.
 * startJournal chooses between replaying and recording; readKey then serves queued entries first
 * and appends the host's keys once they have run out. endReplay is the one way out of a replay and
 * brings the host up to the mirror's picture.
 */
#include "common/journal.h"

#include <algorithm>
#include <charconv>

namespace korven {

namespace {

constexpr std::string_view journalWord = "TASTEN";

const char* languageWord(Language language) { return language == Language::English ? "en" : "de"; }

std::optional<Language> journalLanguage(std::string_view word) {
  if (word == "de") return Language::German;
  if (word == "en") return Language::English;
  return std::nullopt;
}

// The whole field must be a number from 0 to 255: "12a" stops before its end, "256" is out of
// range and an empty field has no digits, so all three are refused.
std::optional<int> codeOf(std::string_view digits) {
  int code = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  if (error != std::errc() || end != digits.data() + digits.size() || code < 0 || code > 255) return std::nullopt;
  return code;
}

// A key as a letter for its kind and its code: "c13" Enter, "k74" J,
// "x72" the cursor up.
std::optional<JournalEntry> entryOf(std::string_view line) {
  if (line.size() < 2) return std::nullopt;
  // A language line such as "Len" carries no key; its empty Key is a filler that readKey never
  // hands out.
  if (line[0] == 'L') {
    const auto language = journalLanguage(line.substr(1));
    if (!language) return std::nullopt;
    return JournalEntry{Key(), language};
  }
  const auto code = codeOf(line.substr(1));
  if (!code) return std::nullopt;
  switch (line[0]) {
    case 'c':
      // Kinds split at 32 just as journalLine writes them, so "c65" or "k13" counts as damage.
      if (*code >= 32) return std::nullopt;
      return JournalEntry{Key::control(*code), std::nullopt};
    case 'k':
      if (*code < 32) return std::nullopt;
      return JournalEntry{Key::ofByte(static_cast<unsigned char>(*code)), std::nullopt};
    case 'x': return JournalEntry{Key::extended(*code), std::nullopt};
    default: return std::nullopt;
  }
}

constexpr std::string_view screenWord = "BILD";
constexpr char hexDigits[] = "0123456789abcdef";

void addHex(std::string& out, unsigned value) {
  out += hexDigits[(value >> 4) & 0xF];
  out += hexDigits[value & 0xF];
}

// Takes small letters only, as addHex writes them; -1 marks any other character.
int hexValue(char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; }

// "BILD <row> <column> <fg> <bg> <cursor>", then a line a row: each cell
// as its character, foreground and background in hexadecimal.
std::string screenLines(const ScreenBuffer& screen) {
  std::string out = std::string(screenWord) + " " + std::to_string(screen.row) + " " + std::to_string(screen.column) +
                    " " + std::to_string(screen.fg) + " " + std::to_string(screen.bg) + " " +
                    (screen.cursorVisible ? "1" : "0") + "\n";
  // Six digits a cell: character 65 in colour 15 on 1 becomes "410f01".
  for (int r = 1; r <= screenRows; ++r) {
    for (int c = 1; c <= screenColumns; ++c) {
      const Cell& cell = screen.at(r, c);
      addHex(out, cell.ch);
      addHex(out, cell.fg);
      addHex(out, cell.bg);
    }
    out += '\n';
  }
  return out;
}

// The screen's lines from the start of rest; rest then stands after them.
std::optional<ScreenBuffer> readScreen(std::string_view& rest) {
  // rest is moved only after the last row has been read, so a refused screen leaves it where it
  // was.
  const size_t end = rest.find('\n');
  if (end == std::string_view::npos || rest.substr(0, screenWord.size() + 1) != std::string(screenWord) + " ")
    return std::nullopt;
  ScreenBuffer screen;
  std::string_view words = rest.substr(screenWord.size() + 1, end - screenWord.size() - 1);
  int numbers[5] = {};
  for (int& n : numbers) {
    // The last word has no blank after it; both minimums keep the cut inside the text. With fewer
    // than five numbers codeOf meets an empty word and the screen is refused.
    const size_t blank = std::min(words.find(' '), words.size());
    const auto value = codeOf(words.substr(0, blank));
    if (!value) return std::nullopt;
    n = *value;
    words.remove_prefix(std::min(blank + 1, words.size()));
  }
  screen.locate(numbers[0], numbers[1]);
  screen.setColor(numbers[2], numbers[3]);
  screen.cursorVisible = numbers[4] != 0;
  std::string_view lines = rest.substr(end + 1);
  constexpr size_t rowLength = screenColumns * 6;
  for (int r = 1; r <= screenRows; ++r) {
    // The line end must stand exactly after the last cell, so a row too short or too long is
    // refused before its cells are read.
    if (lines.size() < rowLength + 1 || lines[rowLength] != '\n') return std::nullopt;
    for (int c = 1; c <= screenColumns; ++c) {
      int v[6];
      for (int i = 0; i < 6; ++i)
        if ((v[i] = hexValue(lines[static_cast<size_t>((c - 1) * 6 + i)])) < 0) return std::nullopt;
      Cell& cell = screen.at(r, c);
      cell.ch = static_cast<unsigned char>(v[0] << 4 | v[1]);
      // Two digits can say up to 255; colours are held to 0..15 in front and 0..7 behind, so "ff"
      // becomes 15 or 7.
      cell.fg = static_cast<std::uint8_t>(std::min(15, v[2] << 4 | v[3]));
      cell.bg = static_cast<std::uint8_t>(std::min(7, v[4] << 4 | v[5]));
    }
    lines.remove_prefix(rowLength + 1);
  }
  rest = lines;
  return screen;
}

}  // namespace

// The fingerprint must be neither empty nor contain a blank, since parseJournal splits the line at
// its first two blanks.
std::string journalHeader(const std::string& fingerprint, Language language, const ScreenBuffer* screen) {
  std::string header = std::string(journalWord) + " " + fingerprint + " " + languageWord(language) + "\n";
  if (screen != nullptr) header += screenLines(*screen);
  return header;
}

// An entry with a language gives only the language line and its key is left out, so a key typed
// after a switch needs a second entry.
std::string journalLine(const JournalEntry& entry) {
  if (entry.language) return std::string("L") + languageWord(*entry.language) + "\n";
  const Key& k = entry.key;
  const std::string written = k.written();
  // An extended key has its code in the second byte; the cast keeps codes above 127 from turning
  // negative.
  if (k.isExtended()) return "x" + std::to_string(static_cast<unsigned char>(written[1])) + "\n";
  const int code = static_cast<unsigned char>(written.empty() ? 0 : written[0]);
  return (code < 32 ? "c" : "k") + std::to_string(code) + "\n";
}

// A bad header or screen refuses the whole journal, while a bad key line only ends it and keeps
// the entries before.
std::optional<ParsedJournal> parseJournal(std::string_view bytes) {
  const size_t headerEnd = bytes.find('\n');
  if (headerEnd == std::string_view::npos) return std::nullopt;
  const std::string_view header = bytes.substr(0, headerEnd);
  // "TASTEN <fingerprint> <language>"
  const size_t first = header.find(' ');
  const size_t second = first == std::string_view::npos ? first : header.find(' ', first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos || header.substr(0, first) != journalWord)
    return std::nullopt;
  ParsedJournal journal;
  journal.fingerprint = std::string(header.substr(first + 1, second - first - 1));
  const auto language = journalLanguage(header.substr(second + 1));
  if (journal.fingerprint.empty() || !language) return std::nullopt;
  journal.language = *language;
  std::string_view rest = bytes.substr(headerEnd + 1);
  // No entry line starts with "B", so the word alone tells a screen from the first key.
  if (rest.substr(0, screenWord.size()) == screenWord) {
    journal.screen = readScreen(rest);
    if (!journal.screen) return std::nullopt;
  }
  // Only lines with their line end count: "c13" broken off as "c1" would otherwise be read as a
  // different key.
  for (size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
    const auto entry = entryOf(rest.substr(0, end));
    // A damaged line ends what can be trusted of the journal.
    if (!entry) break;
    journal.entries.push_back(*entry);
    rest.remove_prefix(end + 1);
  }
  return journal;
}

// journalled_ is the language a reader of the journal would have reached by its last line; journal
// compares against it to see whether a switch must be written.
JournalConsole::JournalConsole(Console& host, SaveStore& store) : host_(host), store_(store) {
  setLanguage(host.language());
  journalled_ = host.language();
}

// Like the other output methods, this draws on the mirror in every mode, because endReplay shows
// the host the mirror as it then stands.
void JournalConsole::setColor(int foreground, int background) {
  mirror_.setColor(foreground, background);
  if (mode_ != Mode::Replaying) host_.setColor(foreground, background);
}

void JournalConsole::locate(int row, int column) {
  mirror_.locate(row, column);
  if (mode_ != Mode::Replaying) host_.locate(row, column);
}

void JournalConsole::print(std::string_view cp437Text, bool endLine) {
  mirror_.print(cp437Text, endLine);
  if (mode_ != Mode::Replaying) host_.print(cp437Text, endLine);
}

void JournalConsole::clearScreen() {
  mirror_.clear();
  if (mode_ != Mode::Replaying) host_.clearScreen();
}

void JournalConsole::setCursorVisible(bool visible) {
  mirror_.cursorVisible = visible;
  if (mode_ != Mode::Replaying) host_.setCursorVisible(visible);
}

void JournalConsole::showScreen(const ScreenBuffer& screen) {
  mirror_ = screen;
  if (mode_ != Mode::Replaying) host_.showScreen(screen);
}

Key JournalConsole::pollKey() {
  // Keys typed ahead are dropped by the waits before they are taken; while
  // the journal is played there are none.
  if (mode_ == Mode::Replaying && paused_ == 0) return Key();
  return host_.pollKey();
}

void JournalConsole::dropPendingKeys() {
  if (mode_ == Mode::Replaying && paused_ == 0) return;
  host_.dropPendingKeys();
}

// The offer is kept during a replay too, so that endReplay can pass on the latest one.
void JournalConsole::offerKeys(const KeyOffer& offer) {
  offer_ = offer;
  offered_ = true;
  if (mode_ != Mode::Replaying || paused_ > 0) host_.offerKeys(offer);
}

Key JournalConsole::readKey() {
  if (paused_ > 0) {
    // A paused wait needs the player, so a replay still running ends here and its remaining
    // entries are dropped. The key taken is not journalled.
    if (mode_ == Mode::Replaying) endReplay();
    const Key key = host_.readKey();
    setLanguage(host_.language());
    return key;
  }
  // Loops because a language entry yields no key; if it was the last entry, the replay ends and
  // the host is asked.
  while (mode_ == Mode::Replaying) {
    if (replay_.empty()) {
      endReplay();
      break;
    }
    const JournalEntry entry = replay_.front();
    replay_.pop_front();
    if (entry.language) {
      setLanguage(*entry.language);
      journalled_ = *entry.language;
      continue;
    }
    // Ending with the last key, before it is returned, lets the host show what the game draws in
    // answer to it.
    if (replay_.empty()) endReplay();
    return entry.key;
  }
  const Key key = host_.readKey();
  // The page switches its language at a key wait; the keys after the
  // switch are read in it, and so are they played again.
  setLanguage(host_.language());
  if (mode_ == Mode::Recording) journal(key);
  return key;
}

void JournalConsole::journal(const Key& key) {
  std::string lines;
  // The switch goes before its key, and both in one append, so that a replay reads the key in the
  // right language.
  if (language() != journalled_) lines += journalLine({Key(), language()});
  lines += journalLine({key, std::nullopt});
  // A journal that cannot be written is given up; the next save starts a
  // new one. The game goes on: the key has been taken.
  if (store_.files().append(journalFileName, lines) != 0) {
    stopJournal();
    return;
  }
  journalled_ = language();
}

void JournalConsole::startJournal(Language language, std::deque<JournalEntry> replay,
                                  const std::optional<ScreenBuffer>& screen) {
  journalled_ = language;
  replay_ = std::move(replay);
  if (screen) {
    mirror_ = *screen;
    // With keys to replay the host is not shown this picture; it gets the finished one from
    // endReplay.
    if (replay_.empty()) host_.showScreen(*screen);
  }
  // Nothing to replay: recording starts at once. The console's language is left alone, and if it
  // differs from the journal's, the first key writes the switch.
  if (replay_.empty()) {
    if (mode_ == Mode::Replaying) endReplay();
    mode_ = Mode::Recording;
    return;
  }
  setLanguage(language);
  mode_ = Mode::Replaying;
}

void JournalConsole::stopJournal() {
  // Must come before the mode is set, since endReplay switches to Recording; the host also gets
  // its picture this way.
  if (mode_ == Mode::Replaying) endReplay();
  replay_.clear();
  mode_ = Mode::Passive;
}

void JournalConsole::endReplay() {
  mode_ = Mode::Recording;
  replay_.clear();
  host_.showScreen(mirror_);
  if (offered_) host_.offerKeys(offer_);
}

// On any other kind of console the cast gives null and the pause does nothing. A count rather than
// a flag lets pauses nest: the inner one's end leaves the outer in force.
JournalConsole::Pause::Pause(Console& console) : journal_(dynamic_cast<JournalConsole*>(&console)) {
  if (journal_ != nullptr) ++journal_->paused_;
}

JournalConsole::Pause::~Pause() {
  if (journal_ != nullptr) --journal_->paused_;
}

}  // namespace korven
