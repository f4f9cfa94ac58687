// The desktop window on SDL's dummy video driver, with the keys a player's
// keyboard sends pushed as SDL events at each key wait: its picture against
// the golden image, scaled and centred; a new game typed in and saved; the
// fullscreen key kept from the game; Alt with a character as the terminal
// has it; closing it or Ctrl+C keeps the last save; and without a display
// it says so.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/ring.h"
#include "common/savefolder.h"
#include "hosts/window/window.h"
#include "support/png_image.h"
#include "support/shell.h"
#include "support/stable_fixture.h"

namespace korven::window {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

SDL_Event keyDown(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = KMOD_NUM;
  return e;
}

std::vector<SDL_Event> press(std::initializer_list<SDL_Keycode> keys) {
  std::vector<SDL_Event> events;
  for (SDL_Keycode k : keys) events.push_back(keyDown(k));
  return events;
}

// Text as a keyboard sends it: for each character its key press (which
// must not count as a key of its own), then the character as text.
std::vector<SDL_Event> typed(const std::string& utf8, std::initializer_list<SDL_Keycode> then = {}) {
  std::vector<SDL_Event> events;
  for (size_t i = 0; i < utf8.size();) {
    const cp437::Utf8Char c = cp437::decodeUtf8(utf8, i);
    events.push_back(keyDown(static_cast<SDL_Keycode>(c.code)));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    utf8.copy(text.text.text, c.length, i);
    events.push_back(text);
    i += c.length;
  }
  for (SDL_Keycode k : then) events.push_back(keyDown(k));
  return events;
}

const std::vector<SDL_Event> quit = [] {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return std::vector<SDL_Event>{e};
}();

std::string screenText(const ScreenBuffer& screen) {
  std::string text;
  for (int r = 1; r <= screenRows; ++r) {
    std::string row;
    for (int c = 1; c <= screenColumns; ++c) row += static_cast<char>(screen.at(r, c).ch);
    text += cp437ToUtf8(row) + "\n";
  }
  return text;
}

bool fullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

// One key wait: what the screen shows then, what the player sends, and
// what the test looks at in the window.
struct Step {
  std::string screenShows;
  std::vector<SDL_Event> events;
  std::function<void(const Waiting&)> look = nullptr;
};

// Every program draws from one script of draws.
struct SharedDraws : Random {
  explicit SharedDraws(ScriptedRandom& draws) : draws(draws) {}
  double next() override { return draws.next(); }
  ScriptedRandom& draws;
};

class WindowHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // no display needed, and no GL to load
    ::setenv("SDL_RENDER_DRIVER", "software", 1);  // its pixels read back exactly
  }

  // Runs the window on the folder, one step for each key wait; a wait past
  // the last step fails and closes the window.
  int play(const std::vector<Step>& steps) {
    size_t next = 0;
    Hooks hooks;
    hooks.newRandom = [this] { return std::make_unique<SharedDraws>(draws); };
    hooks.beforeWait = [&](const Waiting& waiting) {
      const std::string text = screenText(waiting.screen);
      // Past the last step the game is stopped as after a fault of its own.
      if (next == steps.size()) throw std::runtime_error("a key wait after the last step:\n" + text);
      const Step& step = steps[next++];
      EXPECT_NE(text.find(step.screenShows), std::string::npos) << "wait " << next << ": " << step.screenShows << "\n" << text;
      if (step.look) step.look(waiting);
      for (SDL_Event e : step.events) SDL_PushEvent(&e);
    };
    const int status = run(folder.path(), hooks);
    EXPECT_EQ(next, steps.size()) << "the game ended before the last step";
    return status;
  }

  ScratchFolder folder;
  ScriptedRandom draws;
};

// The window's pixels: the golden picture scaled by `scale` with its top
// left corner at (left, top), black all around.
void expectGoldenPicture(SDL_Renderer* renderer, const std::string& name, int scale, int left, int top) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  std::vector<Uint8> shown(static_cast<size_t>(width * height * 4));
  ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), width * 4), 0) << SDL_GetError();
  Picture golden;
  ASSERT_TRUE(testing::readPng(testing::goldenImage(name), golden));
  long wrong = 0;
  std::string first;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int gx = x - left;
      const int gy = y - top;
      const bool inside = gx >= 0 && gy >= 0 && gx < pictureWidth * scale && gy < pictureHeight * scale;
      static const Uint8 black[4] = {0, 0, 0, 255};
      const Uint8* want = inside ? &golden.rgba[static_cast<size_t>(((gy / scale) * pictureWidth + gx / scale) * 4)] : black;
      const Uint8* got = &shown[static_cast<size_t>((y * width + x) * 4)];
      if (std::equal(want, want + 4, got)) continue;
      if (wrong++ == 0) first = "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  EXPECT_EQ(wrong, 0) << name << " at " << width << " x " << height << ": " << first;
}

// A whole multiple where it fills at least 85 % of the room, else the
// picture as large as the room, drawn at the next whole multiple (at most
// 4) and shrunk smoothly.
TEST(WindowPicture, WholeMultipleWhereItFillsTheRoomElseTheNextOneShrunkSmoothly) {
  const struct {
    int width, height;
    SDL_Rect expected;
    int drawn;
    bool smooth;
  } cases[] = {
      {640, 400, {0, 0, 640, 400}, 1, false},
      {700, 450, {30, 25, 640, 400}, 1, false},          // 1 of 1.09
      {1400, 900, {60, 50, 1280, 800}, 1, false},        // 2 of 2.19
      {3840, 2160, {320, 80, 3200, 2000}, 1, false},     // 5 of 5.4
      {600, 300, {-20, -50, 640, 400}, 1, false},        // too small: cut off
      {1279, 799, {0, 0, 1278, 799}, 2, true},           // 1 of 2.00
      {1366, 768, {68, 0, 1229, 768}, 2, true},          // a laptop's screen
      {1366, 720, {107, 0, 1152, 720}, 2, true},         // its window
      {1920, 1080, {96, 0, 1728, 1080}, 3, true},        // 2 of 2.7
      {3000, 1500, {300, 0, 2400, 1500}, 4, true},       // 3 of 3.75
      {3199, 1999, {0, 0, 3198, 1999}, 4, true},         // 4 of 5.00: drawn at most 4 times
  };
  for (const auto& c : cases) {
    const PictureLayout layout = pictureLayout(c.width, c.height);
    const SDL_Rect& r = layout.to;
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h, layout.drawnScale, layout.smooth}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.w, c.expected.h, c.drawn, c.smooth}))
        << c.width << " x " << c.height;
  }
}

// The window opens as large as the picture is shown on the screen (the
// dummy driver's 1024 x 768, less room for the frame).
TEST_F(WindowHost, TitleIsTheGoldenPictureScaledAndCentredOnBlack) {
  const std::string title = "M A R V E N T A";
  const int status = play({
      {title, {}, [](const Waiting& w) {
         int width = 0;
         int height = 0;
         SDL_GetWindowSize(w.window, &width, &height);
         EXPECT_EQ((std::vector<int>{width, height}), (std::vector<int>{1024, 640}));
         SDL_SetWindowSize(w.window, 640, 400);
       }},
      {title, {}, [](const Waiting& w) {
         expectGoldenPicture(w.renderer, "title", 1, 0, 0);
         SDL_SetWindowSize(w.window, 1400, 900);
       }},
      {title, {}, [](const Waiting& w) {
         expectGoldenPicture(w.renderer, "title", 2, 60, 50);
         SDL_SetWindowSize(w.window, 700, 450);
       }},
      {title, quit, [](const Waiting& w) { expectGoldenPicture(w.renderer, "title", 1, 30, 25); }},
  });
  EXPECT_EQ(status, 0);
}

TEST(WindowKeys, KeyPressesInTheGamesKeyModel) {
  const struct {
    SDL_Keycode key;
    Uint16 modifiers;
    std::string expected;
  } cases[] = {
      {SDLK_RETURN, 0, keys::plain(keys::enter)},
      {SDLK_KP_ENTER, KMOD_NUM, keys::plain(keys::enter)},
      {SDLK_BACKSPACE, 0, keys::plain(keys::backspace)},
      {SDLK_ESCAPE, 0, keys::plain(keys::escape)},
      {SDLK_RETURN, KMOD_LALT, keys::extended(keys::other)},  // with Alt: some other key, as in the terminal
      {SDLK_ESCAPE, KMOD_RALT, keys::extended(keys::other)},
      {SDLK_RETURN, KMOD_LCTRL, keys::plain(keys::enter)},
      {SDLK_LEFT, KMOD_SHIFT, keys::extended(keys::left)},
      {SDLK_LEFT, KMOD_LCTRL, keys::extended(keys::ctrlLeft)},   // Ctrl and Alt: codes of their own
      {SDLK_RIGHT, KMOD_RCTRL, keys::extended(keys::ctrlRight)},
      {SDLK_HOME, KMOD_LALT, keys::extended(keys::altHome)},
      {SDLK_KP_4, KMOD_LCTRL, keys::extended(keys::ctrlLeft)},   // the keypad's cursor key too
      {SDLK_DELETE, 0, keys::extended(keys::del)},
      {SDLK_PAGEDOWN, 0, keys::extended(keys::pageDown)},
      {SDLK_F1, 0, keys::extended(keys::function(1))},
      {SDLK_F12, 0, keys::extended(keys::function(12))},
      {SDLK_KP_8, 0, keys::extended(keys::up)},        // Num Lock off: a cursor key
      {SDLK_KP_PERIOD, 0, keys::extended(keys::del)},
      {SDLK_KP_8, KMOD_NUM, ""},                       // on: the digit comes as text
      {SDLK_a, 0, ""},
      {SDLK_a, KMOD_CTRL, ""},
      {SDLK_LSHIFT, KMOD_SHIFT, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(keyFromKeycode(c.key, c.modifiers), Key(c.expected)) << SDL_GetKeyName(c.key);
}

// F11 switches the window to fullscreen and back; the title's wait for
// any key goes on until Enter, and the screen after it comes.
TEST_F(WindowHost, FullscreenKeyNeverReachesTheGame) {
  const std::string title = "M A R V E N T A";
  const int status = play({
      {title, press({SDLK_F11}), [](const Waiting& w) { EXPECT_FALSE(fullscreen(w.window)); }},
      {title, press({SDLK_F11}), [](const Waiting& w) { EXPECT_TRUE(fullscreen(w.window)); }},
      {title, press({SDLK_RETURN}), [](const Waiting& w) { EXPECT_FALSE(fullscreen(w.window)); }},
      {"wieder aufnehmen ?", quit, nullptr},
  });
  EXPECT_EQ(status, 0);
}

// A character key held with Alt, whose text comes too.
std::vector<SDL_Event> withAlt(SDL_Keycode key, Uint16 alt, const char* text) {
  std::vector<SDL_Event> events = typed(text);
  events.front().key.keysym.sym = key;
  events.front().key.keysym.mod = static_cast<Uint16>(KMOD_NUM | alt);
  return events;
}

SDL_Event ctrlC() {
  SDL_Event e = keyDown(SDLK_c);
  e.key.keysym.mod = KMOD_NUM | KMOD_LCTRL;
  return e;
}

// As in the terminal, Alt with a character is some other key: it ends a
// wait for any key, a name takes none of it, and in the main menu, where
// every key but a digit counts as 0, Alt+1 is no action instead of
// TRAINING; a character only AltGr (the right Alt) makes is typed. Ctrl+C
// ends the game at once in the week's main menu, and the saved game stays
// as it was.
TEST_F(WindowHost, AltWithACharacterIsNoActionAndCtrlCEndsTheGameAtOnce) {
  for (int day = 1; day <= 2; ++day) {
    draws.add(testing::eventDraw(day));
    draws.add({testing::driftStay, testing::driftStay});  // his horse, his jockey
  }
  draws.add(testing::eventDraw(3));
  std::map<std::string, std::string> saved;
  const int status = play({
      {"M A R V E N T A", withAlt(SDLK_1, KMOD_LALT, "1")},
      {"wieder aufnehmen ?", press({SDLK_RIGHT, SDLK_RETURN})},
      {"Pferderennsport für vier", press({SDLK_RETURN})},
      {"Ihnen übernommen werden?", press({SDLK_RETURN})},
      {"Name von Spieler  1 : <", [] {
         std::vector<SDL_Event> events = typed("jo");
         for (const auto& e : withAlt(SDLK_a, KMOD_LALT, "a")) events.push_back(e);
         for (const auto& e : withAlt(SDLK_b, KMOD_RALT, "b")) events.push_back(e);
         for (const auto& e : withAlt(SDLK_q, KMOD_RALT, "ä")) events.push_back(e);
         for (const auto& e : withAlt(U'ö', KMOD_RALT, "Ö")) events.push_back(e);
         return events;
       }()},
      {"Name von Spieler  1 : <joä ", press({SDLK_RETURN})},
      {"Wie soll Ihr Pferd heißen", typed("blitz", {SDLK_RETURN})},
      {"EINGABEN OKAY?", press({SDLK_RETURN})},
      {"Noch 6 Tag(e) bis zum Rennen.", withAlt(SDLK_1, KMOD_LALT, "1")},
      {"Bitte Taste drücken", typed(" ")},  // the day's charge
      {"Noch 5 Tag(e) bis zum Rennen.", withAlt(SDLK_1, KMOD_RALT, "1")},
      {"Noch 4 Tag(e) bis zum Rennen.", {ctrlC()}, [&](const Waiting&) { saved = testing::filesIn(folder.path()); }},
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(draws.left(), 0u);
  EXPECT_EQ(testing::filesIn(folder.path()), saved);
}

// Characters whose glyph sits at a control code (♪ Enter, ◘ Backspace,
// ← Escape) and those without a glyph (€) are no keys a name takes.
TEST_F(WindowHost, TypedCharactersWithoutAKeyOfTheirOwnAreLeftOutOfNames) {
  const int status = play({
      {"M A R V E N T A", press({SDLK_RETURN})},
      {"wieder aufnehmen ?", press({SDLK_RIGHT, SDLK_RETURN})},
      {"Pferderennsport für vier", press({SDLK_RETURN})},
      {"Ihnen übernommen werden?", press({SDLK_RETURN})},
      {"Name von Spieler  1 : <", typed("ä♪◘←€ß", {SDLK_RETURN})},
      {"Name von Spieler  1 : <äß          >", quit},
  });
  EXPECT_EQ(status, 0);
}

// A new game for one player typed into the window, his week with the
// events in order (charges on days 1, 3, 4 and 5, no ground on day 2,
// nothing of chance on day 6), the race announced and saved; the window is
// closed at the race entry. Started again, it takes the race entry up, and
// closing it there leaves the save as it was, byte for byte.
TEST_F(WindowHost, NewGameTypedInIsSavedAndClosingTheWindowKeepsTheSave) {
  std::vector<Step> steps = {
      {"M A R V E N T A", press({SDLK_RETURN})},
      {"wieder aufnehmen ?", press({SDLK_RIGHT, SDLK_RETURN})},  // NEIN: a new game
      {"Pferderennsport für vier", press({SDLK_RETURN})},
      {"Ihnen übernommen werden?", press({SDLK_RETURN})},  // one player
      {"Name von Spieler  1 : <", typed("jörg", {SDLK_RETURN})},
      {"Wie soll Ihr Pferd heißen", typed("blitz", {SDLK_KP_ENTER})},
      {"EINGABEN OKAY?", press({SDLK_RETURN})},
  };
  for (int day = 1; day <= 6; ++day) {
    draws.add(testing::eventDraw(day));
    draws.add({testing::driftStay, testing::driftStay});  // his horse, his jockey
    if (day == 6) draws.add(testing::chanceNothing);
    steps.push_back({"Noch " + std::to_string(7 - day) + " Tag(e) bis zum Rennen.", typed("0")});
    if (day != 2 && day != 6) steps.push_back({"Bitte Taste drücken", typed(" ")});
  }
  draws.add(0.495);  // the prize: 50 units
  const std::vector<Step> announcement = {
      {"P F E R D E R E N N E N", typed(" ")},
      {"GROSSEN PREIS der ORMINA", typed(" ")},
      {"Startpositionen bekommen ?", press({SDLK_RETURN})},  // AUSSENSEITER
      {"entscheident sein?", press({SDLK_RETURN})},          // WERT
      {"entscheident sein?", typed(" ")},
      {"Bitte wählen Sie Ihr Pferd", quit},
  };
  steps.insert(steps.end(), announcement.begin(), announcement.end());
  ASSERT_EQ(play(steps), 0);
  EXPECT_EQ(draws.left(), 0u);

  const GameState saved = loadGameState(Program::RaceEntry, folder.path());
  EXPECT_EQ(saved.continueFlag, ContinueFlag::GoOn);
  EXPECT_EQ(saved.playerCount, 1);
  EXPECT_EQ(saved.player(1).name, padName("JöRG"_cp437));  // umlauts stay as typed
  EXPECT_EQ(saved.horse(1, 1).name, padName("BLITZ"));
  EXPECT_EQ(saved.player(1).cash, 85500);
  EXPECT_EQ(saved.startRule, StartRule::Outsiders);
  EXPECT_EQ(saved.advanceByChance, AdvanceRule::ByValue);
  EXPECT_EQ(saved.prizeUnits, 50);
  EXPECT_EQ(dueProgram(folder.path()), NextProgram::RaceEntry);

  const auto before = testing::filesIn(folder.path());
  ASSERT_EQ(play({
                {"Bitte wählen Sie Ihr Pferd", press({SDLK_RETURN})},
                {"nen nicht fit genug.", {}, [](const Waiting& w) {
                   SDL_Event close{};
                   close.type = SDL_WINDOWEVENT;
                   close.window.event = SDL_WINDOWEVENT_CLOSE;
                   close.window.windowID = SDL_GetWindowID(w.window);
                   SDL_PushEvent(&close);
                 }},
            }),
            0);
  // The game's files as they were; the keys taken since are in the journal.
  auto now = testing::filesIn(folder.path());
  EXPECT_NE(now[journalFileName], before.at(journalFileName));
  now[journalFileName] = before.at(journalFileName);
  EXPECT_EQ(now, before);
}

// The game's message comes first and alone, also where no runtime folder
// is set (a root shell, a login over the network), and it names both ways
// to play in the terminal.
// A seat of a game on the game server in the window: the server's screen
// as it comes, the window's keys to the server, the window closed by the
// player while the game goes on.
TEST_F(WindowHost, ASeatShowsTheServersScreenAndSendsTheWindowsKeys) {
  ScreenBuffer first, second;
  first.print("Welche Wettform m\x94" "chten Sie, ANNA", false);
  second.locate(3, 5);
  second.print("BERND ist am Zug", false);
  std::vector<ScreenBuffer> coming{first, second};
  std::vector<Key> sent;
  std::vector<std::string> looked;
  Seat seat;
  seat.open = [] { return true; };
  seat.changedScreen = [&]() -> std::optional<ScreenBuffer> {
    // The second screen once the window's keys have reached the server.
    if (coming.empty() || (coming.size() == 1 && sent.size() < 2)) return std::nullopt;
    ScreenBuffer next = coming.front();
    coming.erase(coming.begin());
    return next;
  };
  seat.send = [&](const Key& key) {
    sent.push_back(key);
    return true;
  };
  Hooks hooks;
  int waits = 0;
  hooks.beforeWait = [&](const Waiting& w) {
    const std::string text = screenText(w.screen);
    if (looked.empty() || looked.back() != text) {
      looked.push_back(text);
      for (const SDL_Event& e : looked.size() == 1 ? typed("j", {SDLK_RETURN}) : quit) {
        SDL_Event event = e;
        SDL_PushEvent(&event);
      }
    }
    if (++waits > 2000) SDL_PushEvent(const_cast<SDL_Event*>(&quit.front()));
  };
  EXPECT_EQ(runSeat(seat, hooks), 0) << "closed by the player";
  ASSERT_EQ(looked.size(), 2u);
  EXPECT_NE(looked[0].find("Welche Wettform möchten Sie, ANNA"), std::string::npos);
  EXPECT_NE(looked[1].find("BERND ist am Zug"), std::string::npos);
  EXPECT_EQ(sent, (std::vector<Key>{Key::ofByte('j'), Key::control(keys::enter)}));
}

// A seat whose connection ends: the window closes by itself.
TEST_F(WindowHost, ASeatWhoseConnectionEndsClosesTheWindow) {
  int asked = 0;
  Seat seat;
  seat.open = [&] { return ++asked < 5; };
  seat.changedScreen = [] { return std::optional<ScreenBuffer>(ScreenBuffer{}); };
  seat.send = [](const Key&) { return true; };
  EXPECT_EQ(runSeat(seat), 1);
}

TEST_F(WindowHost, WithoutADisplayItSaysSoAndFails) {
  const std::string window = std::string(KORVEN_BIN_DIR) + "/korven-fenster";
  const ScratchFolder runtime;  // no display's socket in it
  const struct {
    const char* driver;
    const char* language;
    bool runtimeFolder;
    const char* message;
  } cases[] = {
      {"", "de", true, "Das Spiel kann kein Fenster öffnen: Es gibt keine grafische Anzeige"},
      {"", "de", false, "Das Spiel kann kein Fenster öffnen: Es gibt keine grafische Anzeige"},
      {"x11", "de", true, "Das Spiel kann kein Fenster öffnen: Es gibt keine grafische Anzeige"},
      {"", "en", false, "The game cannot open a window: there is no graphical display"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.driver) + " " + c.language + (c.runtimeFolder ? " with" : " without") + " a runtime folder");
    std::string command = "cd " + testing::shellQuote(folder.path().string()) +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR LANGUAGE=" + c.language;
    if (c.runtimeFolder) command += " XDG_RUNTIME_DIR=" + testing::shellQuote(runtime.path().string());
    if (*c.driver != '\0') command += std::string(" SDL_VIDEODRIVER=") + c.driver;
    const testing::ShellRun run = testing::runShell(command + " " + testing::shellQuote(window));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
    const std::string terminal = std::string(c.language) == "de" ? "Im Terminal startet es mit korven, im Projektordner mit ./play.\n"
                                                                 : "In the terminal it starts with korven, in the project's folder with ./play.\n";
    EXPECT_EQ(run.output.substr(run.output.find('\n') + 1), terminal);
    EXPECT_TRUE(fs::is_empty(folder.path())) << "nothing is written";
  }
}

// As every host: a folder another copy plays in is refused before the
// window opens, with the terminal's message and status, and nothing in it
// is touched.
TEST_F(WindowHost, AFolderAnotherCopyPlaysInIsRefusedBeforeTheWindowOpens) {
  testing::writeFile(folder.path() / "SPIELER.DAT", "alt");
  const std::string window = std::string(KORVEN_BIN_DIR) + "/korven-fenster";
  const std::string dir = testing::shellQuote(folder.path().string());
  // flock holds the folder's lock as a running copy does, in a process of
  // its own, until the window has been tried.
  const testing::ShellRun run = testing::runShell(
      "cd " + dir + " && { (exec 9<" + dir + " && flock 9 && exec sleep 30) >/dev/null 2>&1 & holder=$!; until ! flock --nonblock " + dir +
      " true; do sleep 0.02; done; " + testing::shellQuote(window) + " </dev/null; status=$?; kill $holder; exit $status; }");
  EXPECT_EQ(run.status, folderInUseStatus) << run.output;
  EXPECT_NE(run.output.find("Dieses Spiel wird schon in einem anderen Fenster gespielt."), std::string::npos) << run.output;
  EXPECT_EQ(testing::filesIn(folder.path()), (std::map<std::string, std::string>{{"SPIELER.DAT", "alt"}}));
}

}  // namespace
}  // namespace korven::window
