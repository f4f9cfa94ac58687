#include "hosts/window/window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "hosts/window/window_manager.h"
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
  ~Window() {
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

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

  // A seat's screen, drawn as it comes.
  void showScreen(const ScreenBuffer& screen) { show(screen); }
  // A key of the window's, waiting at most so long for one.
  Key keyWithin(int milliseconds) {
    handlePendingEvents();
    if (keys_.empty()) {
      if (hooks_.beforeWait && shown_) hooks_.beforeWait({*shown_, window_, renderer_});
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, milliseconds) != 0) handle(event);
      handlePendingEvents();
    }
    return takeKey();
  }

 private:
  void handlePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event);
    // An Alt key press whose text did not come is still a key.
    if (altPress_) keys_.push_back(Key::extended(keys::other));
    altPress_.reset();
  }

  // A character key held with Alt: its text comes next. As in the terminal
  // it is some other key, which no question takes, unless it is a
  // character that only AltGr (the right Alt) makes, which is typed.
  struct AltPress {
    SDL_Keycode key;
    bool rightOnly;
  };
  std::optional<AltPress> altPress_;

  void typeText(std::string_view text) {
    if (altPress_) {
      const AltPress press = *altPress_;
      altPress_.reset();
      // The key's own character in either case (a key's code is its small
      // letter, also ä ö ü).
      const cp437::Utf8Char c = cp437::decodeUtf8(text, 0);
      const bool capital = (c.code >= U'A' && c.code <= U'Z') || (c.code >= 0xC0 && c.code <= 0xDE && c.code != 0xD7);
      const bool keysOwnCharacter = c.valid && c.length == text.size() &&
                                    static_cast<SDL_Keycode>(capital ? c.code + 32 : c.code) == press.key;
      if (!press.rightOnly || keysOwnCharacter) {
        keys_.push_back(Key::extended(keys::other));
        return;
      }
    }
    for (size_t i = 0; i < text.size();) {
      const cp437::Utf8Char c = cp437::decodeUtf8(text, i);
      keys_.push_back(c.valid ? Key::typed(c.code) : Key::extended(keys::other));
      i += c.length;
    }
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: throw WindowClosed{};
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw WindowClosed{};
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED) present();
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode sym = event.key.keysym.sym;
        const Uint16 mod = event.key.keysym.mod;
        if (altPress_) keys_.push_back(Key::extended(keys::other));
        altPress_.reset();
        if (sym == SDLK_F11) {  // the window's own key
          if (event.key.repeat == 0) toggleFullscreen();
        } else if (sym == SDLK_c && (mod & KMOD_CTRL) != 0 && (mod & KMOD_ALT) == 0) {
          // Ctrl+C ends the game at once, as in the terminal.
          throw WindowClosed{};
        } else if (const Key key = keyFromKeycode(sym, mod); !key.none()) {
          keys_.push_back(key);
        } else if ((mod & KMOD_ALT) != 0 && sym >= SDLK_SPACE && sym != SDLK_DELETE && (sym & SDLK_SCANCODE_MASK) == 0) {
          altPress_ = AltPress{sym, (mod & KMOD_LALT) == 0};
        }
        break;
      }
      case SDL_TEXTINPUT: typeText(event.text.text); break;
      default: break;
    }
  }

  void toggleFullscreen() {
    if (ownFullscreen_) {
      // Back to where and how large the window was.
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      ownFullscreen_ = false;
    } else if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
      SDL_SetWindowFullscreen(window_, 0);
    } else if (windowManagerHandlesFullscreen(window_)) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      // Nobody would make the window fill the screen (an X server without a
      // window manager), so it covers the screen itself.
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      SDL_Rect screen{};
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) return;
      SDL_SetWindowPosition(window_, screen.x, screen.y);
      SDL_SetWindowSize(window_, screen.w, screen.h);
      ownFullscreen_ = true;
    }
    present();
  }

  void show(const ScreenBuffer& screen) {
    shown_ = screen;
    drawnScale_ = 0;
    present();
  }

  // The texture of the picture at the layout's scale, drawn again when the
  // screen or the scale has changed since.
  SDL_Texture* picture(const PictureLayout& layout) {
    if (!shown_ || drawnScale_ == layout.drawnScale) return layout.drawnScale == 1 ? texture_ : scaled_;
    drawnScale_ = layout.drawnScale;
    if (layout.drawnScale == 1) {
      renderScreen(*shown_, font_, picture_);
      SDL_UpdateTexture(texture_, nullptr, picture_.rgba.data(), pictureWidth * 4);
      return texture_;
    }
    const int width = pictureWidth * layout.drawnScale;
    const int height = pictureHeight * layout.drawnScale;
    int w = 0;
    int h = 0;
    if (scaled_ == nullptr || SDL_QueryTexture(scaled_, nullptr, nullptr, &w, &h) != 0 || w != width) {
      if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
      scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
      if (scaled_ == nullptr) {  // no room for it: the plain picture, shrunk
        drawnScale_ = 0;
        return picture(PictureLayout{layout.to, 1, true});
      }
      SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    }
    renderScreenScaled(*shown_, font_, layout.drawnScale, scaledPixels_);
    SDL_UpdateTexture(scaled_, nullptr, scaledPixels_.data(), width * 4);
    return scaled_;
  }

  void present() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const PictureLayout layout = pictureLayout(width, height);
    SDL_Texture* const texture = picture(layout);
    if (texture == texture_) SDL_SetTextureScaleMode(texture_, layout.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture, nullptr, &layout.to);
    SDL_RenderPresent(renderer_);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  const Font& font_;
  const Hooks& hooks_;
  Picture picture_;
  std::vector<std::uint8_t> scaledPixels_;
  SDL_Texture* scaled_ = nullptr;
  std::optional<ScreenBuffer> shown_;
  int drawnScale_ = 0;  // the scale the picture was last drawn at, 0 for none
  bool ownFullscreen_ = false;
  SDL_Rect windowed_{};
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


// Wayland can be reached only through the folder XDG_RUNTIME_DIR names
// (or a socket or path of its own); without them SDL need not try it,
// whose library would put its own error before the game's message.
void leaveOutUnreachableWayland() {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr || SDL_getenv("WAYLAND_SOCKET") != nullptr) return;
  const auto absolute = [](const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr && value[0] == '/';
  };
  if (absolute("XDG_RUNTIME_DIR") || absolute("WAYLAND_DISPLAY")) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view driver = SDL_GetVideoDriver(i);
    if (driver == "wayland" || driver == "dummy") continue;
    drivers += (drivers.empty() ? "" : ",") + std::string(driver);
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

int noWindow(const Text& reason, Language language) {
  const std::string detail = SDL_GetError();
  const std::string message = "Das Spiel kann kein Fenster öffnen: "_t.utf8(language) + reason.utf8(language) +
                              (detail.empty() ? "" : " – " + detail) + ".\n" +
                              "Im Terminal startet es mit korven, im Projektordner mit ./play."_t.utf8(language) + "\n";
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

PictureLayout pictureLayout(int width, int height) {
  const auto centred = [&](int w, int h) { return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h}; };
  const double room = std::min(static_cast<double>(width) / pictureWidth, static_cast<double>(height) / pictureHeight);
  const int whole = static_cast<int>(std::floor(room));
  if (whole < 1 || whole >= 0.85 * room) {
    // A whole multiple of the picture, grown pixel for pixel.
    const int scale = std::max(1, whole);
    return {centred(pictureWidth * scale, pictureHeight * scale), 1, false};
  }
  const int w = std::min(width, static_cast<int>(std::lround(pictureWidth * room)));
  const int h = std::min(height, static_cast<int>(std::lround(pictureHeight * room)));
  return {centred(w, h), std::min(whole + 1, maxPictureScale), true};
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
  // Enter, Backspace, Tab and Escape with Alt are some other key, as the
  // terminal has them.
  const bool control = key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_ESCAPE;
  if (control && (modifiers & KMOD_ALT) != 0) return Key::extended(keys::other);
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::control(keys::enter);
    case SDLK_BACKSPACE: return Key::control(keys::backspace);
    case SDLK_TAB: return Key::control('\t');
    case SDLK_ESCAPE: return Key::control(keys::escape);
    default: return {};
  }
}

namespace {

// The window opened, its picture's textures made, and body(window) run on
// it; the exit status of a window that cannot be opened, else body's.
template <typename Body>
int withWindow(Language language, const Font& font, const Hooks& hooks, Body body) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  struct Session {
    ~Session() { SDL_Quit(); }
  } session;
  leaveOutUnreachableWayland();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return noWindow("Es gibt keine grafische Anzeige"_t, language);
  if (!hasDisplay()) {
    SDL_ClearError();
    return noWindow("Es gibt keine grafische Anzeige (DISPLAY oder WAYLAND_DISPLAY)"_t, language);
  }
  SDL_Rect bounds{0, 0, pictureWidth, pictureHeight};
  SDL_GetDisplayUsableBounds(0, &bounds);
  // As large as the picture is shown on the screen, leaving room for the
  // window's frame.
  const SDL_Rect size = pictureLayout(bounds.w, bounds.h - 48).to;
  const Owned<SDL_Window, SDL_DestroyWindow> window(SDL_CreateWindow(
      "Korven", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(size.w, pictureWidth),
      std::max(size.h, pictureHeight), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) return noWindow("Das Fenster wurde nicht angelegt"_t, language);
  SDL_SetWindowMinimumSize(window.get(), pictureWidth, pictureHeight);
  const Owned<SDL_Renderer, SDL_DestroyRenderer> renderer(SDL_CreateRenderer(window.get(), -1, 0));
  const Owned<SDL_Texture, SDL_DestroyTexture> texture(
      renderer ? SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, pictureWidth,
                                   pictureHeight)
               : nullptr);
  if (!texture) return noWindow("Es kann nicht in das Fenster zeichnen"_t, language);
  SDL_StartTextInput();
  Window shown(window.get(), renderer.get(), texture.get(), font, hooks);
  return body(shown, window.get());
}

std::optional<Font> builtInFont(Language language) {
  std::optional<Font> font = fontFromPsf(std::string_view(reinterpret_cast<const char*>(fontPsf), fontPsfSize));
  if (!font) std::fputs(("Die Schrift des Spiels ist beschädigt."_t.utf8(language) + "\n").c_str(), stderr);
  return font;
}

}  // namespace

int run(const std::filesystem::path& folder, const Hooks& hooks) {
  const Language language = languageFromEnvironment(processLocaleVariables());
  const std::optional<Font> font = builtInFont(language);
  if (!font) return 2;
  // One copy of the game per save folder, and a folder that takes a save,
  // before the window opens, so that a refusal is said where the game was
  // started and no empty window is left behind, in the game's language.
  SaveStore store(folder);
  if (std::string message; const int status = claimSaveFolder(store, message, language)) {
    std::fputs(message.c_str(), stderr);
    return status;
  }
  return withWindow(language, *font, hooks, [&](Window& shown, SDL_Window* window) {
    try {
      runInProcess({runCheckedManagement, runRaceEntry, runRaceDay},
                   [&shown] { return std::make_unique<WindowConsole>(shown); }, store, AfterStop::Return,
                   hooks.newRandom);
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
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Korven", message.c_str(), window);
      return 2;
    }
    return 0;
  });
}

int runSeat(const Seat& seat, const Hooks& hooks) {
  const Language language = languageFromEnvironment(processLocaleVariables());
  const std::optional<Font> font = builtInFont(language);
  if (!font) return 2;
  return withWindow(language, *font, hooks, [&](Window& shown, SDL_Window*) {
    try {
      while (seat.open()) {
        if (const std::optional<ScreenBuffer> screen = seat.changedScreen()) shown.showScreen(*screen);
        // The server's next screen may come while the window waits.
        const Key key = shown.keyWithin(20);
        if (!key.none() && !seat.send(key)) return 1;
      }
      return 1;
    } catch (const WindowClosed&) {
      // Closed or Ctrl+C: the window's part ends, the game waits for its seat.
      return 0;
    }
  });
}

}  // namespace korven::window
