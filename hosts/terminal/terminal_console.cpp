#include "hosts/terminal/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <stdexcept>

#include "common/cp437.h"
#include "common/text.h"
#include "hosts/terminal/terminal_mapping.h"
#include "hosts/terminal/terminal_signals.h"

namespace korven {

using terminal::ColourMode;
using terminal::Line;

namespace {

// An Escape alone must never hold up the game; what arrives with it in
// this time is Alt with that key.
constexpr int escapeDelayMs = 25;
// How long the rest of a UTF-8 character or escape sequence may take.
constexpr int sequenceWaitMs = 30;

chtype lineChar(Line line) {
  switch (line) {
    case Line::UpperLeft: return ACS_ULCORNER;
    case Line::UpperRight: return ACS_URCORNER;
    case Line::LowerLeft: return ACS_LLCORNER;
    case Line::LowerRight: return ACS_LRCORNER;
    case Line::Horizontal: return ACS_HLINE;
    case Line::Vertical: return ACS_VLINE;
    case Line::TeeRight: return ACS_LTEE;
    case Line::TeeLeft: return ACS_RTEE;
    case Line::TeeDown: return ACS_TTEE;
    case Line::TeeUp: return ACS_BTEE;
    case Line::Cross: return ACS_PLUS;
    case Line::Block: return ACS_BLOCK;
    case Line::Board: return ACS_BOARD;
    case Line::Checker: return ACS_CKBOARD;
    case Line::Bullet: return ACS_BULLET;
    case Line::Degree: return ACS_DEGREE;
    case Line::PlusMinus: return ACS_PLMINUS;
    case Line::Diamond: return ACS_DIAMOND;
    case Line::None: break;
  }
  return ' ';
}

// True when $TERM names a terminal the system knows that can place the
// cursor (defined at the end of the file).
bool terminalPlacesTheCursor();

}  // namespace

struct TerminalConsole::Impl {
  SCREEN* screen = nullptr;
  termios shellModes{};
  bool haveModes = false;
  bool active = false;
  bool utf8 = true;
  Language language = Language::German;  // of the messages curses shows itself
  std::array<terminal::FallbackCell, 256> fallback{};  // each byte's cell without UTF-8
  ColourMode colourMode = ColourMode::Mono;
  terminal::Placement place;
  ScreenBuffer shown;       // what the terminal shows of the game
  bool shownValid = false;  // false: everything is drawn anew
  int cursorState = -1;
  std::string bytes;        // input not yet decoded

  attr_t attributes(int fg, int bg, short& pair) const {
    const terminal::CursesStyle s = terminal::styleFor(fg, bg, colourMode);
    pair = static_cast<short>(s.pair);
    attr_t a = A_NORMAL;
    if (s.bold) a |= A_BOLD;
    if (s.reverse) a |= A_REVERSE;
    return a;
  }

  // The terminal's last cell cannot be written without the cursor wrapping
  // (and some terminals scrolling); inserting there moves nothing.
  bool isLastCell(int y, int x) const { return y == LINES - 1 && x == COLS - 1; }

  void drawCell(int y, int x, const Cell& cell) {
    short pair = 0;
    const attr_t a = attributes(cell.fg, cell.bg, pair);
    char32_t shown = cp437ToUnicode(cell.ch);
    if (!utf8) {
      const terminal::FallbackCell& f = fallback[cell.ch];
      if (f.line != Line::None) {
        const chtype ch = lineChar(f.line) | a | COLOR_PAIR(pair);
        if (isLastCell(y, x)) mvwinsch(stdscr, y, x, ch);
        else mvwaddch(stdscr, y, x, ch);
        return;
      }
      shown = f.ch;
    }
    wchar_t text[2] = {static_cast<wchar_t>(shown), L'\0'};
    cchar_t cc;
    setcchar(&cc, text, a, pair, nullptr);
    if (isLastCell(y, x)) mvwins_wch(stdscr, y, x, &cc);
    else mvwadd_wch(stdscr, y, x, &cc);
  }

  void showTooSmall() {
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    // Without UTF-8 the umlaut is written out, as the terminal may lack it.
    const Text* lines[] = {
        &"Das Fenster ist zu klein."_t,
        utf8 ? &"Bitte vergrößern Sie es auf"_t : &"Bitte vergroessern Sie es auf"_t,
        &"mindestens 80 x 24 Zeichen."_t,
    };
    for (int i = 0; i < 3; ++i) {
      const int y = LINES / 2 - 1 + i;
      if (y < 0 || y >= LINES) continue;
      mvwaddnstr(stdscr, y, 0, cp437ToUtf8(lines[i]->in(language)).c_str(), COLS > 0 ? -1 : 0);
    }
    curs_set(0);
    cursorState = 0;
    wnoutrefresh(stdscr);
    doupdate();
    shownValid = false;
  }

  void onResize() {
    terminal::armRestore(haveModes ? &shellModes : nullptr, LINES);
    place = terminal::placeScreen(LINES, COLS);
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    clearok(stdscr, TRUE);
    shownValid = false;
  }

  void refresh(const ScreenBuffer& screen) {
    if (!active) return;
    if (!place.fits) {
      showTooSmall();
      return;
    }
    bool changed = !shownValid;
    for (int r = 1; r <= place.rows; ++r) {
      const auto& row = screen.cells[static_cast<size_t>(r - 1)];
      const int y = place.top + r - 1;
      for (int c = 1; c <= screenColumns; ++c) {
        const Cell& cell = row[static_cast<size_t>(c - 1)];
        if (shownValid && cell == shown.at(r, c)) continue;
        drawCell(y, place.left + c - 1, cell);
        changed = true;
      }
    }
    shown.cells = screen.cells;
    shownValid = true;

    const bool visible = screen.cursorVisible && screen.row <= place.rows;
    if (visible) {
      wmove(stdscr, place.top + screen.row - 1, place.left + screen.column - 1);
      changed = true;
    }
    const int wanted = visible ? 1 : 0;
    if (wanted != cursorState) {
      curs_set(wanted);
      cursorState = wanted;
      changed = true;
    }
    if (changed) {
      wnoutrefresh(stdscr);
      doupdate();
    }
  }

  // One result of wgetch, waiting up to the given time (-1: for ever).
  int readRaw(int timeoutMs) {
    wtimeout(stdscr, timeoutMs);
    errno = 0;
    return wgetch(stdscr);
  }

  // After a wait for ever came back without a key: true when that was the
  // end of the input rather than a signal. At the end, the input stays
  // readable (with nothing to read) or reports a hang-up.
  static bool inputEnded() {
    if (errno == EINTR) return false;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    return ::poll(&in, 1, 0) == 1 && (in.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
  }

  Key keyFromCode(int code) {
    const char* name = keyname(code);
    return terminal::keyFromCursesCode(code, name != nullptr ? name : "");
  }

  // The next key; with wait false only what is already there.
  Key nextKey(const ScreenBuffer& screen, bool wait) {
    for (;;) {
      if (!bytes.empty()) {
        terminal::DecodedKey d = terminal::decodeBytes(bytes, false);
        if (d.consumed == 0) {
          // Curses has already waited its escape delay after an Escape, so
          // whatever came with it is there now.
          const int ch = readRaw(bytes == "\x1b" ? 0 : sequenceWaitMs);
          if (ch != ERR && ch >= 0 && ch < 256) {
            bytes += static_cast<char>(ch);
            continue;
          }
          if (ch != ERR && ch != KEY_RESIZE && bytes == "\x1b") {
            // Escape and a key curses recognised, together: Alt with that key.
            bytes.clear();
            if (place.fits) return Key::extended(keys::other);
            continue;
          }
          if (ch != ERR) ungetch(ch);
          d = terminal::decodeBytes(bytes, true);
        }
        bytes.erase(0, d.consumed);
        if (!d.key.none() && place.fits) return d.key;
        continue;
      }
      refresh(screen);
      const int ch = readRaw(wait ? -1 : 0);
      if (ch == ERR) {
        if (!wait) return {};
        if (inputEnded()) throw NoKeyboard("Es ist keine Tastatur angeschlossen."_t.utf8(language));
        continue;  // interrupted by a signal
      }
      if (ch == KEY_RESIZE) {
        onResize();
        continue;
      }
      if (ch >= 0 && ch < 256) {
        bytes += static_cast<char>(ch);
        continue;
      }
      const Key key = keyFromCode(ch);
      if (!key.none() && place.fits) return key;
    }
  }

  void dropInput() {
    bytes.clear();
    flushinp();
    for (;;) {
      const int ch = readRaw(0);
      if (ch == ERR) break;
      if (ch == KEY_RESIZE) onResize();
    }
  }
};

TerminalConsole::TerminalConsole(Language language) : impl_(std::make_unique<Impl>()) {
  Impl& t = *impl_;
  setLanguage(language);
  t.language = language;
  // Only the character set comes from the locale (curses needs it for the
  // umlauts and box drawing); numbers stay in the files' own form.
  // A UTF-8 terminal whose locale is not installed still gets UTF-8: the
  // characters it writes need nothing of the locale but the codeset.
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    const auto variable = [](const char* name) {
      const char* value = std::getenv(name);
      return std::string_view(value != nullptr ? value : "");
    };
    if (terminal::environmentNamesUtf8(variable("LC_ALL"), variable("LC_CTYPE"), variable("LANG")))
      std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  const char* codeset = nl_langinfo(CODESET);
  t.utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  if (!t.utf8) {
    const terminal::LocaleHas localeHas = [](char32_t c) {
      const wchar_t w = static_cast<wchar_t>(c);
      char bytes[MB_LEN_MAX];
      std::mbstate_t state{};
      return std::iswprint(static_cast<wint_t>(w)) && ::wcwidth(w) == 1 &&
             std::wcrtomb(bytes, w, &state) != static_cast<size_t>(-1);
    };
    for (int b = 0; b < 256; ++b)
      t.fallback[static_cast<size_t>(b)] = terminal::fallbackCell(static_cast<unsigned char>(b), true, localeHas);
  }
  t.haveModes = ::tcgetattr(STDIN_FILENO, &t.shellModes) == 0;

  terminal::installSignalHandlers(
      "Das Spiel ist wegen eines internen Fehlers abgebrochen."_t.utf8(language));
  const auto unusable = [language] {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0')
      return std::runtime_error(
          "Die Umgebungsvariable TERM ist nicht gesetzt. Setzen Sie sie auf die Art Ihres Terminals,"_t.utf8(language) +
          "\n" + "zum Beispiel mit: export TERM=xterm-256color"_t.utf8(language));
    return std::runtime_error("Das Terminal \""_t.utf8(language) + term +
                              "\" kann nicht benutzt werden."_t.utf8(language));
  };
  // The terminal's description is looked at before curses takes the screen:
  // one the system does not know, or one that cannot place the cursor
  // ("dumb", a printing terminal), which would show a blank screen that
  // only Ctrl+C leaves, is refused with nothing drawn.
  if (!terminalPlacesTheCursor()) throw unusable();
  t.screen = newterm(nullptr, stdout, stdin);
  if (t.screen == nullptr) throw unusable();
  set_term(t.screen);
  t.active = true;
  terminal::armRestore(t.haveModes ? &t.shellModes : nullptr, LINES);

  cbreak();  // Ctrl+C still stops the game (and the handler restores the terminal)
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  idlok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  typeahead(-1);
  set_escdelay(escapeDelayMs);

  if (has_colors()) start_color();
  t.colourMode = terminal::chooseColourMode(has_colors(), COLORS, COLOR_PAIRS);
  if (t.colourMode != ColourMode::Mono) {
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < (t.colourMode == ColourMode::Sixteen ? 16 : 8); ++fg) {
        const terminal::CursesStyle s = terminal::styleFor(fg, bg, t.colourMode);
        if (s.pair > 0) init_pair(static_cast<short>(s.pair), static_cast<short>(s.fg), static_cast<short>(s.bg));
      }
  }
  curs_set(0);
  t.cursorState = 0;
  t.place = terminal::placeScreen(LINES, COLS);
  // Keys typed while the previous program handed over mean nothing here.
  t.dropInput();
}

TerminalConsole::~TerminalConsole() { restore(); }

Key TerminalConsole::pollKey() { return impl_->active ? impl_->nextKey(screen_, false) : Key(); }

Key TerminalConsole::readKey() {
  if (!impl_->active) throw std::runtime_error("Das Terminal ist nicht mehr bereit."_t.utf8(language()));
  return impl_->nextKey(screen_, true);
}

void TerminalConsole::dropPendingKeys() {
  if (impl_->active) impl_->dropInput();
}

void TerminalConsole::refresh() { impl_->refresh(screen_); }

void TerminalConsole::prepareHandOver() {
  Impl& t = *impl_;
  if (!t.active) return;
  t.refresh(screen_);
  t.dropInput();
  std::fflush(stdout);
  if (t.haveModes) {
    ::tcflush(STDIN_FILENO, TCIFLUSH);
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &t.shellModes);
  }
}

void TerminalConsole::restore() {
  Impl& t = *impl_;
  if (!t.active) return;
  terminal::disarmRestore();
  t.active = false;
  endwin();
  std::fflush(stdout);
  if (t.haveModes) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &t.shellModes);
  delscreen(t.screen);
  t.screen = nullptr;
}

}  // namespace korven

// Last in the file: the terminfo header defines macros such as lines and
// columns, which must not reach the code above.
#include <term.h>

namespace korven {
namespace {

bool terminalPlacesTheCursor() {
  // Read on its own, before curses takes the screen: a terminal the system
  // does not know leaves nothing behind here, as newterm would.
  int found = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &found) != OK) return false;
  const char* cursorAddress = tigetstr(const_cast<char*>("cup"));
  const bool places = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return places;
}

}  // namespace
}  // namespace korven
