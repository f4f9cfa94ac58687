#include "common/random.h"

#if !defined(__EMSCRIPTEN__)
#include <sys/random.h>
#endif

#include <chrono>
#include <random>
#include <string>

namespace korven {

namespace {

std::uint64_t systemSeed() {
#if !defined(__EMSCRIPTEN__)
  std::uint64_t seed = 0;
  if (::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) return seed;
#endif
  // The browser's crypto.getRandomValues, through the library; the clock
  // besides, should the device give nothing.
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32 ^ device()) ^
         static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

GameRandom::GameRandom() : engine_(systemSeed()) {}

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
