/*
 * Supplies draws from a Mersenne Twister or from a list of scripted values, both through next().
 */
#include "common/random.h"

#include <chrono>
#include <string>

namespace korven {

GameRandom::GameRandom()
    : engine_(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

double GameRandom::next() {
  // 53 random bits scaled into [0, 1): can never round up to 1.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

double ScriptedRandom::next() {
  // Tested before used_ moves on, so a draw past the end leaves used() and left() as they were.
  if (used_ >= values_.size())
    throw RandomScriptError("random draw number " + std::to_string(used_ + 1) + " was not scripted");
  return values_[used_++];
}

}  // namespace korven
