// The desktop window (SDL2): the ring in one process, each program drawing
// on a console whose key wait shows the screen in the window and sleeps
// until the next key, as the page does. The picture comes from the same
// renderer and VGA font as the page's, scaled as the page scales it.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "common/console.h"
#include "common/random.h"

namespace korven::window {

// How the 640 x 400 picture stands in an output of width x height pixels,
// centred: the largest whole multiple that fits (at least 1) when it fills
// at least 85 % of the room, pixel for pixel; else as large as the room
// allows, drawn at the next whole multiple and shrunk smoothly, so that
// every stroke stays as thick as its neighbours.
struct PictureLayout {
  SDL_Rect to;
  int drawnScale;  // 1..maxPictureScale
  bool smooth;
};
PictureLayout pictureLayout(int width, int height);

// A key press as the game reads it; no key for a key whose character comes
// as text instead, and for keys that are none of the game's.
Key keyFromKeycode(SDL_Keycode key, Uint16 modifiers);

// The window as the game waits for a key and none is pending.
struct Waiting {
  const ScreenBuffer& screen;
  SDL_Window* window;
  SDL_Renderer* renderer;
};

struct Hooks {
  // Called before each sleep for the next event; a test pushes its keys
  // (SDL_PushEvent) and looks at the window here.
  std::function<void(const Waiting&)> beforeWait;
  // Each program's random source; by default a fresh one from the clock.
  std::function<std::unique_ptr<Random>()> newRandom;
};

// Opens the window and plays the ring with the saved game in folder until
// the players stop after a race or close the window. Returns the exit
// status: 0, 1 when no window can be opened, 2 after a fault of the game
// or with a damaged font, and the statuses of common/savefolder.h for a
// folder that is in use or takes no save (also when the players give up a
// save that failed).
int run(const std::filesystem::path& folder, const Hooks& hooks = {});

// A seat of a game on the game server, played in the window: the screen as
// the server draws it, and the window's keys to the server.
struct Seat {
  // The screen when it has changed since the last call, else nothing.
  std::function<std::optional<ScreenBuffer>()> changedScreen;
  // Hands a key on to the game; false once the connection has ended.
  std::function<bool(const Key&)> send;
  // False once the connection has ended.
  std::function<bool()> open;
};

// Opens the window and shows the seat until the window is closed (0) or
// the connection ends (1); 1 also when no window can be opened, 2 with a
// damaged font.
int runSeat(const Seat& seat, const Hooks& hooks = {});

}  // namespace korven::window
