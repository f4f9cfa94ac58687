// Playing the ring in a real terminal as a patient player does: a key is
// sent once the screen has stood still, and the race is run with every
// question answered in the plainest way.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "support/e2e.h"
#include "support/tmux_session.h"

namespace korven::testing {

// Part of a row of a captured screen, counted in characters like
// TmuxSession::text.
inline std::string cut(const std::string& screen, int row, int column, int length) {
  size_t from = 0;
  for (int r = 1; r < row && from != std::string::npos; ++r) {
    from = screen.find('\n', from);
    if (from != std::string::npos) ++from;
  }
  if (from == std::string::npos) return std::string(static_cast<size_t>(length), ' ');
  std::string line = screen.substr(from, screen.find('\n', from) - from);
  line += std::string(static_cast<size_t>(column + length), ' ');
  auto byteOf = [&](int c) {
    size_t i = 0;
    for (int k = 1; k < c && i < line.size(); ++k) {
      ++i;
      while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
  };
  const size_t a = byteOf(column);
  return line.substr(a, byteOf(column + length) - a);
}

// The screen once it has stood still for a moment: the program is then
// waiting for a key.
inline std::string settled(TmuxSession& s) {
  using namespace std::chrono_literals;
  using Clock = std::chrono::steady_clock;
  std::string last = s.screenText();
  auto stableSince = Clock::now();
  const auto end = stableSince + 10s;
  while (Clock::now() < end) {
    std::this_thread::sleep_for(30ms);
    std::string now = s.screenText();
    if (now != last) {
      last = std::move(now);
      stableSince = Clock::now();
    } else if (Clock::now() - stableSince >= 120ms) {
      break;
    }
  }
  return last;
}

// A key wait first drops keys typed too early; so a key is sent once the
// screen has settled, and again if the screen has not moved on.
inline bool pressWhenSettled(TmuxSession& s, const std::string& key,
                             const std::function<bool(const std::string&)>& done, bool isSettled = false) {
  using namespace std::chrono_literals;
  using Clock = std::chrono::steady_clock;
  for (int attempt = 0; attempt < 6; ++attempt) {
    if (attempt > 0 || !isSettled) settled(s);
    s.sendKey(key);
    const auto end = Clock::now() + 2s;
    while (Clock::now() < end) {
      if (done(s.screenText())) return true;
      std::this_thread::sleep_for(20ms);
    }
  }
  return false;
}

// The key for a screen that has just settled: done when the screen moves.
inline bool press(TmuxSession& s, const std::string& key, const std::string& before) {
  return pressWhenSettled(s, key, [&](const std::string& now) { return now != before; }, true);
}

// A screen that none of a loop's rules knows: the program may still be
// busy, so a screen gets a few seconds before the test calls it unexpected.
class UnknownScreen {
 public:
  // False once this screen has stood unknown for too long.
  bool bearable(const std::string& screen) {
    if (screen != screen_) {
      screen_ = screen;
      since_ = std::chrono::steady_clock::now();
    }
    return std::chrono::steady_clock::now() - since_ < std::chrono::seconds(5);
  }
  void forget() { screen_.clear(); }

 private:
  std::string screen_;
  std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

// The race from its first turn, every question answered: no better start,
// no spurt, no whip, normal on the home straight, forward in the lanes.
// Ends at "RENNEN BEENDET", or earlier, on a settled screen, once keys
// keys have been pressed (0: no limit). Adds the questions answered.
inline void playRace(TmuxSession& s, int keys, int& questions) {
  using namespace std::chrono_literals;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + 60s;
  UnknownScreen unknown;
  for (int pressed = 0; keys == 0 || pressed < keys;) {
    ASSERT_LT(Clock::now(), deadline) << s.screenText();
    const std::string screen = settled(s);
    std::string lines;
    for (int row = 19; row <= 22; ++row) lines += cut(screen, row, 2, 27) + "\n";
    if (has(lines, "RENNEN BEENDET")) return;
    std::string key;
    if (has(lines, "verbessern (j)a (n)ein ?")) key = "n";      // start
    else if (has(lines, "einen Spurt einlegen?")) key = "n";    // spurt
    else if (has(lines, "einsetzen (j)a (n)ein ?")) key = "n";  // whip
    else if (has(lines, "(B)eidem oder (N)ormal")) key = "n";   // home straight
    else if (has(lines, "(V)orrücken")) key = "v";              // lanes
    else if (has(lines, "nach (I)nnen wechseln")) key = "i";
    else if (has(lines, "nach (A)ußen wechseln")) key = "a";
    else if (has(lines, "Bitte Taste drücken") || has(lines, "und scheidet aus.")) key = "Space";
    if (!key.empty()) {
      if (key != "Space") ++questions;
      ASSERT_TRUE(press(s, key, screen)) << s.screenText();
      ++pressed;
      unknown.forget();
      continue;
    }
    ASSERT_TRUE(unknown.bearable(screen)) << "unexpected screen\n" << screen;
  }
  settled(s);
}

// The horse market or the auction left at once with ZURÜCK; false for
// any other screen.
inline bool leftMarketOrAuction(TmuxSession& s, const std::string& screen) {
  if (!(has(screen, "P F E R D E M A R K T") || has(screen, "P F E R D E A U K T I O N")) || !has(screen, "ZURÜCK"))
    return false;
  s.sendKey("Left");
  EXPECT_TRUE(press(s, "Enter", screen)) << s.screenText();
  return true;
}

// Stable days with no action: "0" at every main menu, a key for every
// message, ZURÜCK at the horse market and the auction, whatever the day's
// draws bring; ends on the first settled screen for which `stop` holds.
inline void playDaysUntil(TmuxSession& s, const std::function<bool(const std::string&)>& stop) {
  using namespace std::chrono_literals;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + 60s;
  UnknownScreen unknown;
  for (;;) {
    ASSERT_LT(Clock::now(), deadline) << s.screenText();
    const std::string screen = settled(s);
    if (stop(screen)) return;
    if (has(screen, "BITTE WÄHLEN") && has(screen, "(0) KEINE AKTION")) {
      ASSERT_TRUE(press(s, "0", screen)) << s.screenText();
      continue;
    }
    if (leftMarketOrAuction(s, screen)) continue;
    if (has(screen, "Bitte Taste drücken")) {
      ASSERT_TRUE(press(s, "Space", screen)) << s.screenText();
      continue;
    }
    ASSERT_TRUE(unknown.bearable(screen)) << "unexpected screen\n" << screen;
  }
}

}  // namespace korven::testing
