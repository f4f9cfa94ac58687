/*
 * Holds shortestFixedDigits for floats and exactFixedDigits for doubles to the exact characters
 * std::to_chars gives. Both tests use the same repeatable sample: the float test takes it
 * directly, the double test widens each float and adds doubles of its own. Every mismatch is
 * counted but only the first ten are printed, and the count must end at zero.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/decimal.h"

namespace korven {
namespace {

// The browser edition's C++ library has no floating-point to_chars; the
// game's own route must give exactly the texts the standard one gives here.
std::string standardShortest(float v) {
  char buf[128];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

std::string standardFixed(double v, int decimals) {
  // The largest double has 309 digits before the point and the tests ask for at most nine after
  // it, so 1200 bytes are enough.
  char buf[1200];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, res.ptr);
}

// Floats the game meets (money with quarters, odds, thirds) and the hard
// ones: powers of two (narrower gap below), their neighbours, subnormals,
// the largest values, and a random spread over every exponent.
std::vector<float> sampleFloats() {
  std::vector<float> out = {0.0f, 0.1f, 0.5f, 1.0f / 3.0f, 2.0f / 3.0f, 25000.25f, 75000.75f, 99999.99f, 123.456f,
                            8388607.5f, 16777216.0f, 16777218.0f, 33554434.0f, 1e20f, 3.4028235e38f,
                            std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min()};
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    out.push_back(p);
    out.push_back(std::nextafter(p, 0.0f));
    out.push_back(std::nextafter(p, std::numeric_limits<float>::infinity()));
  }
  // From 12345.00 to 12544.99: floats in this range lie 1/1024 apart, so each cent step lands on a
  // different float.
  for (int cents = 0; cents < 20000; ++cents) out.push_back(static_cast<float>(cents) / 100.0f + 12345.0f);
  std::mt19937 gen(20240613);
  while (out.size() < 120000) {
    // The mask clears the sign bit, so no sample is negative. An exponent of all ones means
    // infinity or NaN; those are dropped and another number is drawn.
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(gen()) & 0x7FFFFFFFu);
    if (std::isfinite(f)) out.push_back(f);
  }
  return out;
}

TEST(DecimalText, ShortestDigitsAreTheStandardLibrarysForEverySampledFloat) {
  int mismatches = 0;
  for (float f : sampleFloats()) {
    const std::string expected = standardShortest(f);
    const std::string got = shortestFixedDigits(f);
    if (got != expected && ++mismatches <= 10)
      ADD_FAILURE() << std::hexfloat << f << ": " << got << " instead of " << expected;
  }
  EXPECT_EQ(mismatches, 0);
}

// 0.125 is an exact tie and goes down to the even 0.12, while 0.375 goes up to 0.38. The double
// nearest 9.995 lies just below it, so it is no tie and gives 9.99.
TEST(DecimalText, FixedDigitsAreTheStandardLibrarysWithHalvesToEven) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {{0.125, 2, "0.12"}, {0.375, 2, "0.38"}, {2.5, 0, "2"}, {3.5, 0, "4"}, {0.0, 3, "0.000"},
               {9.995, 2, "9.99"}, {99.5, 0, "100"}, {1e22, 0, "10000000000000000000000"}};
  for (const auto& c : cases) EXPECT_EQ(exactFixedDigits(c.value, c.decimals), c.text) << c.value;

  int mismatches = 0;
  std::mt19937_64 gen(7);
  std::vector<double> values = {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(), 1e18,
                                123456789012345678901.0};
  for (float f : sampleFloats()) values.push_back(static_cast<double>(f));
  // The shift leaves 53 bits, which a double holds exactly; the scale runs from 2^-90 to 2^29.
  for (int i = 0; i < 20000; ++i) values.push_back(std::ldexp(static_cast<double>(gen() >> 11), static_cast<int>(gen() % 120) - 90));
  for (size_t i = 0; i < values.size(); ++i) {
    const int decimals = static_cast<int>(i % 10);
    const std::string expected = standardFixed(values[i], decimals);
    const std::string got = exactFixedDigits(values[i], decimals);
    if (got != expected && ++mismatches <= 10)
      ADD_FAILURE() << std::hexfloat << values[i] << " with " << decimals << ": " << got << " instead of " << expected;
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace korven
