#include "hosts/window/window.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/inprocess_ring.h"
#include "common/render.h"
#include "common/savefolder.h"
#include "common/text.h"
#include "management/management.h"
#include "raceday/raceday.h"
#include "raceentry/raceentry.h"

namespace korven::window {

// console-data's VGA font, built in by the build (font_data.cpp), so that
// the player's machine needs no console fonts.
extern const unsigned char fontPsf[];
extern const std::size_t fontPsfSize;

namespace {

// Thrown at a key wait once the player has closed the window: the game ends
// there, as after Ctrl+C in the terminal. A key wait never comes in the
// middle of a save, so the last save stays whole and nothing is saved.
struct WindowClosed {};

// The window itself, which outlives the programs of the ring, with the keys
// that have come in and not yet been read.
class Window {
 public:
  Window(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, const Font& font, const Hooks& hooks)
      : window_(window), renderer_(renderer), texture_(texture), font_(font), hooks_(hooks) {}

  Key takeKey() {
    handlePendingEvents();
    if (keys_.empty()) return {};
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }

  Key waitKey(const ScreenBuffer& screen) {
    handlePendingEvents();
    if (keys_.empty()) {
      show(screen);
      while (keys_.empty()) {
        if (hooks_.beforeWait) hooks_.beforeWait({screen, window_, renderer_});
        SDL_Event event;
        if (SDL_WaitEvent(&event) != 0) handle(event);
        handlePendingEvents();
      }
    }
    return takeKey();
  }

  void dropKeys() {
    handlePendingEvents();
    keys_.clear();
  }

 private:
  void handlePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event);
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: throw WindowClosed{};
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw WindowClosed{};
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED) present();
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11) {  // the window's own key
          if (event.key.repeat == 0) toggleFullscreen();
        } else if (const Key key = keyFromKeycode(event.key.keysym.sym, event.key.keysym.mod); !key.none()) {
          keys_.push_back(key);
        }
        break;
      case SDL_TEXTINPUT: {
        const std::string_view text = event.text.text;
        for (size_t i = 0; i < text.size();) {
          const cp437::Utf8Char c = cp437::decodeUtf8(text, i);
          keys_.push_back(c.valid ? Key::typed(c.code) : Key::extended(keys::other));
          i += c.length;
        }
        break;
      }
      default: break;
    }
  }

  void toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    present();
  }

  void show(const ScreenBuffer& screen) {
    renderScreen(screen, font_, picture_);
    SDL_UpdateTexture(texture_, nullptr, picture_.rgba.data(), pictureWidth * 4);
    present();
  }

  void present() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_Rect to = pictureRect(width, height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  const Font& font_;
  const Hooks& hooks_;
  Picture picture_;
  std::deque<Key> keys_;
};

class WindowConsole : public BufferedConsole {
 public:
  // Each program speaks the language the player's environment names, as in
  // the terminal (the launcher's --sprache reaches it as LANGUAGE).
  explicit WindowConsole(Window& window) : window_(window) {
    setLanguage(languageFromEnvironment(processLocaleVariables()));
  }
  Key pollKey() override { return window_.takeKey(); }
  Key readKey() override { return window_.waitKey(screen_); }
  void dropPendingKeys() override { window_.dropKeys(); }

 private:
  Window& window_;
};

// Without any display SDL falls back to its offscreen driver, which shows
// nothing; that one and the dummy driver count only when asked for (tests).
bool hasDisplay() {
  const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  return wanted != nullptr && driver == wanted;
}


int noWindow(const Text& reason, Language language) {
  const std::string detail = SDL_GetError();
  const std::string message = "Das Spiel kann kein Fenster öffnen: "_t.utf8(language) + reason.utf8(language) +
                              (detail.empty() ? "" : " – " + detail) + ".\n" +
                              "Im Terminal startet es mit korven."_t.utf8(language) + "\n";
  std::fputs(message.c_str(), stderr);
  return 1;
}

template <typename T, void (*destroy)(T*)>
struct Destroy {
  void operator()(T* p) const { destroy(p); }
};
template <typename T, void (*destroy)(T*)>
using Owned = std::unique_ptr<T, Destroy<T, destroy>>;

}  // namespace

SDL_Rect pictureRect(int width, int height) {
  const int scale = std::max(1, std::min(width / pictureWidth, height / pictureHeight));
  const int w = pictureWidth * scale;
  const int h = pictureHeight * scale;
  return {(width - w) / 2, (height - h) / 2, w, h};
}

Key keyFromKeycode(SDL_Keycode key, Uint16 modifiers) {
  // The keypad's digits are cursor keys while Num Lock is off.
  static constexpr std::pair<SDL_Keycode, SDL_Keycode> keypad[] = {
      {SDLK_KP_8, SDLK_UP},  {SDLK_KP_2, SDLK_DOWN},   {SDLK_KP_4, SDLK_LEFT},     {SDLK_KP_6, SDLK_RIGHT},
      {SDLK_KP_7, SDLK_HOME}, {SDLK_KP_1, SDLK_END},   {SDLK_KP_9, SDLK_PAGEUP},   {SDLK_KP_3, SDLK_PAGEDOWN},
      {SDLK_KP_0, SDLK_INSERT}, {SDLK_KP_PERIOD, SDLK_DELETE}};
  static constexpr std::pair<SDL_Keycode, int> scanCodes[] = {
      {SDLK_UP, keys::up},     {SDLK_DOWN, keys::down}, {SDLK_LEFT, keys::left},     {SDLK_RIGHT, keys::right},
      {SDLK_HOME, keys::home}, {SDLK_END, keys::end},   {SDLK_INSERT, keys::ins},    {SDLK_DELETE, keys::del},
      {SDLK_PAGEUP, keys::pageUp}, {SDLK_PAGEDOWN, keys::pageDown}, {SDLK_F12, keys::function(12)}};
  if ((modifiers & KMOD_NUM) == 0)
    for (const auto& [from, to] : keypad)
      if (key == from) key = to;
  // Ctrl and Alt with a cursor key have scan codes of their own, which
  // menus and fields ignore.
  for (const auto& [code, scan] : scanCodes)
    if (key == code)
      return Key::extended(keys::withModifiers(scan, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0));
  if (key >= SDLK_F1 && key <= SDLK_F10) return Key::extended(keys::function(key - SDLK_F1 + 1));
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::control(keys::enter);
    case SDLK_BACKSPACE: return Key::control(keys::backspace);
    case SDLK_TAB: return Key::control('\t');
    case SDLK_ESCAPE: return Key::control(keys::escape);
    default: return {};
  }
}

int run(const std::filesystem::path& folder, const Hooks& hooks) {
  const Language language = languageFromEnvironment(processLocaleVariables());
  const std::optional<Font> font =
      fontFromPsf(std::string_view(reinterpret_cast<const char*>(fontPsf), fontPsfSize));
  if (!font) {
    std::fputs(("Die Schrift des Spiels ist beschädigt."_t.utf8(language) + "\n").c_str(), stderr);
    return 2;
  }
  // One copy of the game per save folder, and a folder that takes a save,
  // before the window opens, so that a refusal is said where the game was
  // started and no empty window is left behind, in the game's language.
  SaveStore store(folder);
  if (std::string message; const int status = claimSaveFolder(store, message, language)) {
    std::fputs(message.c_str(), stderr);
    return status;
  }

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  struct Session {
    ~Session() { SDL_Quit(); }
  } session;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return noWindow("Es gibt keine grafische Anzeige"_t, language);
  if (!hasDisplay()) {
    SDL_ClearError();
    return noWindow("Es gibt keine grafische Anzeige (DISPLAY oder WAYLAND_DISPLAY)"_t, language);
  }
  SDL_Rect bounds{0, 0, pictureWidth, pictureHeight};
  SDL_GetDisplayUsableBounds(0, &bounds);
  // The largest whole multiple that leaves room for the window's frame.
  const int scale = std::max(1, std::min(bounds.w / pictureWidth, (bounds.h - 48) / pictureHeight));
  const Owned<SDL_Window, SDL_DestroyWindow> window(
      SDL_CreateWindow("Korven", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pictureWidth * scale,
                       pictureHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) return noWindow("Das Fenster wurde nicht angelegt"_t, language);
  SDL_SetWindowMinimumSize(window.get(), pictureWidth, pictureHeight);
  const Owned<SDL_Renderer, SDL_DestroyRenderer> renderer(SDL_CreateRenderer(window.get(), -1, 0));
  const Owned<SDL_Texture, SDL_DestroyTexture> texture(
      renderer ? SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, pictureWidth,
                                   pictureHeight)
               : nullptr);
  if (!texture) return noWindow("Es kann nicht in das Fenster zeichnen"_t, language);
  SDL_StartTextInput();

  Window shown(window.get(), renderer.get(), texture.get(), *font, hooks);
  try {
    runInProcess({runCheckedManagement, runRaceEntry, runRaceDay}, [&shown] { return std::make_unique<WindowConsole>(shown); },
                 store, AfterStop::Return, hooks.newRandom);
  } catch (const WindowClosed&) {
  } catch (const SaveAbandoned& e) {
    // The players gave up a save that failed; the last whole save stays.
    std::fputs(saveAbandonedMessage(e.folder, e.result, language).c_str(), stderr);
    return folderUnusableStatus;
  } catch (const SaveUnfinished& e) {
    std::fputs(saveUnfinishedMessage(e.folder, e.result, language).c_str(), stderr);
    return folderUnusableStatus;
  } catch (const std::exception& e) {
    const std::string message = "Das Spiel wurde wegen eines Fehlers beendet: "_t.utf8(language) + e.what();
    std::fprintf(stderr, "%s\n", message.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Korven", message.c_str(), window.get());
    return 2;
  }
  return 0;
}

}  // namespace korven::window
