// The desktop window on a real X server without a window manager (Xvfb on
// a free display, a laptop's 1366 x 768 screen), looked at through the
// server's own copy of its screen: the window opens as large as the screen
// allows with the picture shrunk smoothly from the next whole multiple, F11
// makes it fill the screen, and F11 again brings the window back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/render.h"
#include "hosts/window/window.h"
#include "support/fixtures.h"

extern char** environ;


// Under the leak checker: SDL's X11 and D-Bus libraries, loaded and unloaded
// at run time, keep what they allocate for a real display until the process
// ends, with frames the checker can no longer name. The window's own code is
// checked for leaks by its tests on the offscreen driver.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace korven::window {
namespace {

constexpr int screenWidth = 1366;
constexpr int screenHeight = 768;

// An X server of its own on the first free display, which keeps a copy of
// its screen as an XWD file in a scratch folder.
class XServer {
 public:
  XServer() {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    const std::string fd = std::to_string(pipeFds[1]);
    const std::string size = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
    const std::string fbdir = folder_.path().string();
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", size, "-fbdir", fbdir, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (!started) pid_ = 0;
    // The server writes its display's number once it takes clients.
    std::string number;
    char c = 0;
    while (started && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& display() const { return display_; }

  // The screen as the X server shows it, red, green and blue per pixel.
  std::vector<std::array<std::uint8_t, 3>> screen() const {
    std::ifstream in(folder_.path() / "Xvfb_screen0", std::ios::binary);
    const std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto field = [&](size_t i) {
      return static_cast<std::uint32_t>(d[i * 4] << 24 | d[i * 4 + 1] << 16 | d[i * 4 + 2] << 8 | d[i * 4 + 3]);
    };
    std::vector<std::array<std::uint8_t, 3>> pixels;
    if (d.size() < 100) return pixels;
    // XWD: a header of 25 big-endian numbers and the window's name, the
    // colour map, then 32-bit pixels blue, green, red, unused.
    const size_t start = field(0) + field(19) * 12;
    const size_t bytesPerLine = field(12);
    if (field(4) != screenWidth || field(5) != screenHeight || field(11) != 32 ||
        d.size() < start + bytesPerLine * screenHeight)
      return pixels;
    for (int y = 0; y < screenHeight; ++y)
      for (int x = 0; x < screenWidth; ++x) {
        const unsigned char* p = &d[start + static_cast<size_t>(y) * bytesPerLine + static_cast<size_t>(x) * 4];
        pixels.push_back({p[2], p[1], p[0]});
      }
    return pixels;
  }

 private:
  testing::ScratchFolder folder_;
  pid_t pid_ = 0;
  std::string display_;
};

// Where the screen is not black, and how many of its colours are none of
// the text palette's (a picture shrunk smoothly has them at its strokes).
struct Shown {
  SDL_Rect box{};
  size_t blended = 0;
};
Shown shownOn(const std::vector<std::array<std::uint8_t, 3>>& pixels) {
  std::set<std::uint32_t> palette(vgaPalette.begin(), vgaPalette.end());
  int left = screenWidth, top = screenHeight, right = -1, bottom = -1;
  Shown shown;
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x) {
      const auto& p = pixels[static_cast<size_t>(y * screenWidth + x)];
      const std::uint32_t rgb = static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
      if (rgb == 0) continue;
      left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
      if (palette.count(rgb) == 0) ++shown.blended;
    }
  if (right >= 0) shown.box = {left, top, right - left + 1, bottom - top + 1};
  return shown;
}

std::vector<int> asList(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }

SDL_Event key(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = KMOD_NUM;
  return e;
}

TEST(WindowOnAnXServer, OpensLargeShrunkSmoothlyAndF11FillsTheScreenAndGivesTheWindowBack) {
  const XServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (Debian package xvfb; run the set-up)";
  ::setenv("DISPLAY", x.display().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  const testing::ScratchFolder folder;

  // The window leaves room for a frame: 1152 x 720, the picture drawn at
  // 2 and shrunk to 1.8 times; full screen 1229 x 768 at 1.92 times.
  const SDL_Rect windowed{107, 24, 1152, 720};
  const SDL_Rect full{68, 0, 1229, 768};
  const std::vector<SDL_Rect> expected = {windowed, full, windowed};
  std::vector<Shown> seen;
  int looks = 0;
  Hooks hooks;
  // The X server shows the window's picture a moment after it was drawn:
  // each wait looks until it shows what is expected, for at most 4 s,
  // waking the window again with an event of no meaning.
  hooks.beforeWait = [&](const Waiting&) {
    const auto pixels = x.screen();
    const Shown now = pixels.empty() ? Shown{} : shownOn(pixels);
    if (asList(now.box) != asList(expected[seen.size()]) && ++looks < 200) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      SDL_Event wake{};
      wake.type = SDL_USEREVENT;
      SDL_PushEvent(&wake);
      return;
    }
    looks = 0;
    seen.push_back(now);
    SDL_Event e = key(SDLK_F11);
    if (seen.size() == expected.size()) e = SDL_Event{SDL_QUIT};
    SDL_PushEvent(&e);
  };
  ASSERT_EQ(run(folder.path(), hooks), 0);
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE("picture " + std::to_string(i + 1));
    EXPECT_EQ(asList(seen[i].box), asList(expected[i]));
    EXPECT_GT(seen[i].blended, 1000u) << "shrunk smoothly";
  }
}

}  // namespace
}  // namespace korven::window
