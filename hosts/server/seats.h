// The seats of a game: one per player, each reached by a secret code in
// its link. The host (player 1) gets his code when the game is made; the
// other players' codes follow from it, so that the host's page can show
// their invitations again at any time, while the server keeps only the
// codes' SHA-256 hashes.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "common/gamestate.h"

namespace korven::server {

using CodeHash = std::array<unsigned char, 32>;

// 128 bits of the system's random source as 32 hex digits.
std::string newCode();
// A game's name (its folder's): 64 random bits as 16 hex digits.
std::string newGameName();
bool isGameName(std::string_view text);
// The code of player's seat, from the host's code (player 1's own).
std::string seatCode(std::string_view hostCode, int player);
CodeHash hashOf(std::string_view code);
// The seat 1..4 whose hash the code has, compared in constant time; none
// for a code of no seat.
std::optional<int> seatOf(const std::array<CodeHash, maxPlayers>& hashes, std::string_view code);

// Whether a seat may answer a key wait of `whose` (KeyOffer::whose): a
// player's own questions, the host's (player 1's) the new game's and the
// end question, and anyone a wait that concerns no player.
bool mayAnswer(int whose, int seat);

// Keys per second of one connection: a burst is fine, a flood is not.
class KeyRate {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double perSecond = 30;
  static constexpr double burst = 60;
  // False once the connection has given more keys than the limit allows.
  bool take(Clock::time_point now);

 private:
  double tokens_ = burst;
  std::optional<Clock::time_point> last_;
};

}  // namespace korven::server
