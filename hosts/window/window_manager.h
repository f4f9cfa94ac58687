// Whether a window manager makes the window fill the screen when asked to.
// Kept apart from the window because the X headers' names (None, Window,
// Bool) would clash with the game's.
#pragma once

#include <SDL.h>

namespace korven::window {

// False only on an X server that has no window manager of the usual kind
// (one that names itself on the root window), where a request for the
// whole screen would go unanswered.
bool windowManagerHandlesFullscreen(SDL_Window* window);

}  // namespace korven::window
