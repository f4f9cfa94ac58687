#include "hosts/window/window_manager.h"

#include <SDL_syswm.h>

namespace korven::window {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The few calls of the X library, from the copy SDL has loaded already, so
// that the window needs no library of its own for them.
struct Xlib {
  Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
  int (*getWindowProperty)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                           unsigned long*, unsigned char**) = nullptr;
  int (*free)(void*) = nullptr;

  Xlib() : library_(SDL_LoadObject("libX11.so.6")) {
    if (library_ == nullptr) return;
    internAtom = reinterpret_cast<decltype(internAtom)>(SDL_LoadFunction(library_, "XInternAtom"));
    getWindowProperty = reinterpret_cast<decltype(getWindowProperty)>(SDL_LoadFunction(library_, "XGetWindowProperty"));
    free = reinterpret_cast<decltype(free)>(SDL_LoadFunction(library_, "XFree"));
  }
  ~Xlib() {
    if (library_ != nullptr) SDL_UnloadObject(library_);
  }
  Xlib(const Xlib&) = delete;
  Xlib& operator=(const Xlib&) = delete;
  bool loaded() const { return internAtom != nullptr && getWindowProperty != nullptr && free != nullptr; }

 private:
  void* library_;
};

// The window that a window property names; None when there is none.
::Window namedWindow(const Xlib& x, Display* display, ::Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ::Window named = None;
  if (x.getWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    named = *reinterpret_cast<::Window*>(data);
  if (data != nullptr) x.free(data);
  return named;
}

}  // namespace

bool windowManagerHandlesFullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
  const Xlib x;
  if (!x.loaded()) return true;
  Display* const display = info.info.x11.display;
  // A window manager names a window of its own on the root window, which
  // names itself again.
  const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  const ::Window own = namedWindow(x, display, DefaultRootWindow(display), check);
  return own != None && namedWindow(x, display, own, check) == own;
}
#else
bool windowManagerHandlesFullscreen(SDL_Window*) { return true; }
#endif

}  // namespace korven::window
