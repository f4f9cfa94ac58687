// Common ground of the tests that drive the real programs in a real
// terminal: the programs from the build, a scratch folder for the saved
// game, and a key that is sent again while the screen has not moved on.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "support/fixtures.h"
#include "support/tmux_session.h"

namespace korven::testing {

inline bool has(const std::string& screen, std::string_view text) { return screen.find(text) != std::string::npos; }

// One of the three programs as built, run in the given folder.
inline TmuxSession::Options gameProgram(const std::string& fileName, const std::filesystem::path& folder) {
  TmuxSession::Options o;
  o.program = std::string(KORVEN_BIN_DIR) + "/" + fileName;
  o.folder = folder;
  return o;
}

// A key wait first drops keys typed too early; so a key is sent once the
// screen has settled, and again if the screen has not moved on.
inline bool pressUntil(TmuxSession& s, const std::string& key, const std::function<bool(const std::string&)>& done) {
  using namespace std::chrono_literals;
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::this_thread::sleep_for(150ms);
    s.sendKey(key);
    for (int i = 0; i < 40; ++i) {
      if (done(s.screenText())) return true;
      std::this_thread::sleep_for(50ms);
    }
  }
  return false;
}

// KORVEN1 in a fresh folder; skipped where tmux is missing.
class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
  TmuxSession::Options options() { return gameProgram("KORVEN1.EXE", folder.path()); }
  ScratchFolder folder;
};

}  // namespace korven::testing
