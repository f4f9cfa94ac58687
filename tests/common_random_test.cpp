/*
 * Checks the range and replay of the seeded generator and the strict order of the scripted one,
 * which throws once its list is used up.
 */
#include <gtest/gtest.h>

#include "common/random.h"

namespace korven {
namespace {

TEST(Random, GameDrawsStayBelowOne) {
  GameRandom random(12345);
  double low = 1, high = 0;
  for (int i = 0; i < 200000; ++i) {
    const double r = random.next();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    low = std::min(low, r);
    high = std::max(high, r);
  }
  // About 200 of 200000 evenly spread draws fall below 0.001, so both ends must be reached.
  EXPECT_LT(low, 0.001);
  EXPECT_GT(high, 0.999);
}

TEST(Random, TheSameSeedReplaysTheSameDraws) {
  GameRandom a(7), b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());
}

TEST(Random, ScriptedDrawsComeInOrderAndRunOutLoudly) {
  ScriptedRandom r{0.5, 0.25};
  EXPECT_EQ(r.next(), 0.5);
  EXPECT_EQ(r.left(), 1u);
  EXPECT_EQ(r.next(), 0.25);
  EXPECT_THROW(r.next(), RandomScriptError);
}

}  // namespace
}  // namespace korven
