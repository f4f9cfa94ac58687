// The one source of every random draw of a program: r uniform in [0, 1).
//
// The order of the draws is part of the game. A program takes each draw at
// the moment its rules take it, one fresh r per draw, and the scripted tests
// hand out their values in exactly that order to pin the outcomes and the
// screens. So no draw is ever moved, merged with another, skipped or added,
// not even one whose value goes unused (the race day's end-spurt draw of a
// horse that then runs normally), and a draw that a rule takes only in some
// cases stays behind the test that decides it. A tidy-up that changes the
// order plays another game from the same seed and breaks those tests; the
// places that draw early or in an order that is easy to break say so.
#pragma once

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace korven {

class Random {
 public:
  virtual ~Random() = default;
  // A fresh r with 0 <= r < 1; never 1.
  virtual double next() = 0;
  // A seed for a save to keep, and to go on from (common/ring.h): taken
  // from the generator, so that a run from a seed saves the same seeds. A
  // test's scripted draws go on as scripted: they give no seed and take
  // none, and so never lose a draw to one.
  virtual std::uint64_t freshSeed() { return 0; }
  virtual void reseed(std::uint64_t) {}
};

// The game's generator, seeded from the system's random source unless a
// seed is given.
class GameRandom : public Random {
 public:
  GameRandom();
  explicit GameRandom(std::uint64_t seed) : engine_(seed) {}
  double next() override;
  std::uint64_t freshSeed() override { return engine_(); }
  void reseed(std::uint64_t seed) override { engine_.seed(seed); }

 private:
  std::mt19937_64 engine_;
};

struct RandomScriptError : std::logic_error {
  using std::logic_error::logic_error;
};

// For tests: hands out the scripted values in order; runs out loudly.
class ScriptedRandom : public Random {
 public:
  ScriptedRandom() = default;
  ScriptedRandom(std::initializer_list<double> values) : values_(values) {}
  void add(double value) { values_.push_back(value); }
  void add(std::initializer_list<double> values) { values_.insert(values_.end(), values); }
  double next() override;
  size_t left() const { return values_.size() - used_; }
  size_t used() const { return used_; }

 private:
  std::vector<double> values_;
  size_t used_ = 0;
};

}  // namespace korven
