// The programs target's way into the horse auction: keys and draws that
// lead the stable week from its start to the first player's VERSTEIGERN,
// whatever the files hold, so that the auction meets the fuzzed horses. The
// seeded keys and draws take over once the auction asks which horse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/gamestate.h"
#include "common/random.h"

namespace korven::fuzz {

// Keys from the start of the stable week program to the auction's horse
// pick, for the game as the program will load it.
inline std::vector<std::string> keysIntoTheAuction(const GameState& loaded) {
  const std::string enter = keys::plain(keys::enter);
  std::vector<std::string> k;
  if (loaded.continueFlag != ContinueFlag::GoOn) {
    k.insert(k.end(), {" ", enter});  // title; resume: JA
    // Nothing saved: the message, the introduction, one player, two names
    // and the confirmation.
    if (loaded.playerCount == 0) k.insert(k.end(), {" ", " ", enter, "A", enter, "B", enter, enter});
  }
  // The key wait of the taxes when they are due, and no action at the main
  // menu; the auction menu ignores a blank that is left over.
  k.insert(k.end(), {" ", " "});
  k.insert(k.end(), {keys::extended(keys::right), enter});  // VERSTEIGERN
  return k;
}

// Draws for that way: day 1 brings the chance event, every form stays as it
// is and the first player's chance opens the auction; then the seeded
// generator.
class DrawsIntoTheAuction : public Random {
 public:
  explicit DrawsIntoTheAuction(std::uint64_t seed) : seeded_(seed) {}
  double next() override {
    ++drawn_;
    if (drawn_ == 1) return 11.0 / 12;  // floor(r x 6) + 1 = 6
    // Up to ten horses with a pasture draw each, three jockeys, then the
    // chance: floor(r x 3) = 0 keeps a form, floor(r x 10) + 1 = 3 is the
    // auction. What is left goes into the bidders' ceiling.
    if (drawn_ <= 25) return 0.25;
    return seeded_.next();
  }

 private:
  GameRandom seeded_;
  long drawn_ = 0;
};

}  // namespace korven::fuzz
