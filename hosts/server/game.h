// One game of the server: its folder, its seats' hashes, and the ring of
// the three programs on a thread of its own, on a console whose keys come
// from the seats. A game nobody watches for a while gives its thread up
// (it is parked) and comes back from its folder when a seat connects.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/console.h"
#include "common/gamestate.h"
#include "common/random.h"
#include "hosts/server/seats.h"

namespace korven::server {

// What a seat's page shows of the game.
struct GameView {
  enum class State { Running, Parked, Failed };
  ScreenBuffer screen;
  unsigned long version = 0;  // counts the screens shown at key waits
  KeyOffer offer;
  bool waiting = false;
  State state = State::Parked;
  std::vector<std::string> names;  // players 1..playerCount once the new game is confirmed (code page 437)
};

struct GameOptions {
  // Unwatched this long, the game is parked.
  std::chrono::milliseconds parkAfter = std::chrono::minutes(10);
  // Each program's draws from this seed on (tests); none: from the clock.
  std::optional<std::uint64_t> seed;
  // Each program's random source, in place of the seed (tests).
  std::function<std::unique_ptr<Random>()> random;
};

class Game {
 public:
  // Called on the game's thread whenever the view has changed.
  using Changed = std::function<void()>;

  Game(std::string name, std::filesystem::path folder, std::array<CodeHash, maxPlayers> hashes, GameOptions options,
       Changed changed);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // A new game in `folder` with the seats of hostCode; its hashes are kept
  // there in the file "seats".
  static void create(const std::filesystem::path& folder, std::string_view hostCode);
  // The hashes of a game's folder; none for a folder that is no game.
  static std::optional<std::array<CodeHash, maxPlayers>> readSeats(const std::filesystem::path& folder);

  const std::string& name() const { return name_; }
  std::optional<int> seatOf(std::string_view code) const { return server::seatOf(hashes_, code); }

  GameView view() const;
  // A seat's key: it waits for the next key wait and counts only if that
  // wait is the seat's to answer. False for a key dropped at once (the
  // wait under way is another seat's).
  bool give(Key key, int seat);
  void setLanguage(Language language);
  // The keys that were not the giving seat's to give.
  long keysDropped() const;

  // A seat's page connects or leaves; the first one brings a parked or
  // failed game back.
  void watch();
  void unwatch();
  // Ends the game's thread at its next key wait, and waits for it.
  void stop();

  // The game console's side (game.cpp): the console waits here for its key.
  Key awaitKey(const ScreenBuffer& screen);
  void offered(const KeyOffer& offer);
  void dropPending();
  Language language() const;

 private:
  void start();
  void run();
  // One run of the ring; true when it is to run again at once.
  bool runOnce();
  void learnNames();
  std::optional<Key> takenUp(const ScreenBuffer& screen);

  const std::string name_;
  const std::filesystem::path folder_;
  const std::array<CodeHash, maxPlayers> hashes_;
  const GameOptions options_;
  const Changed changed_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  GameView view_;
  std::deque<std::pair<Key, int>> keys_;
  Language language_ = Language::German;
  int watchers_ = 0;
  std::chrono::steady_clock::time_point lastWatched_ = std::chrono::steady_clock::now();
  bool stopping_ = false;
  long dropped_ = 0;
  std::uint64_t programs_ = 0;
  // The waits of a game brought back that the server answers itself: the
  // title, then JA to the resume question.
  int takingUp_ = 0;
  bool hostAsked_ = false;  // since the players' last question
  std::thread thread_;
};

}  // namespace korven::server
