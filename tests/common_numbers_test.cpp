#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/numbers.h"
#include "support/fixtures.h"

namespace korven {
namespace {

using testing::ScratchFolder;

TEST(NumberText, LeadingBlankWholeNumbersAndShortestFractions) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0, " 0"},          {6, " 6"},           {-2500, "-2500"},   {100000, " 100000"},
      {25000.25f, " 25000.25"}, {0.5f, " .5"}, {-0.25f, "-.25"},   {75000.75f, " 75000.75"},
      {-0.0f, " 0"},      {1234567, " 1234567"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// English amounts set the thousands apart; the sign, the leading blank and
// a fraction stay as in the German text.
TEST(NumberText, GroupedForEnglishAmounts) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0, " 0"},        {999, " 999"},         {1000, " 1,000"},           {-2500, "-2,500"},
      {175000, " 175,000"}, {1234567, " 1,234,567"}, {25000.25f, " 25,000.25"}, {0.5f, " .5"},
  };
  for (const auto& c : cases) EXPECT_EQ(groupedNumberText(c.value), c.text) << c.value;
}

TEST(NumberText, FractionsReadBackAsTheSameValue) {
  // 0x1.5c87fap-84 (about 7.0385307e-26): read through a double and then
  // rounded to a float once more, its shortest text came back one step off.
  // The largest float is written whole and reads back too.
  for (float v : {0.1f, 1.0f / 3.0f, 25000.25f, -123.456f, 99999.99f, 1e-3f, 0x1.5c87fap-84f,
                  std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()}) {
    EXPECT_EQ(parseNumber(numberText(v)), v) << numberText(v);
  }
}

// A player whose language is German has a decimal comma in his locale; the
// files are the same for everybody, so the fractions of a saved cash must
// read back whatever the locale says.
TEST(ParseNumber, ReadsTheSameUnderALocaleWithADecimalComma) {
  ScratchFolder locales;
  if (!testing::buildGermanLocale(locales.path(), "UTF-8")) GTEST_SKIP() << "no German locale can be built here";
  ::setenv("LOCPATH", locales.path().c_str(), 1);
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && std::strtod("0,5", nullptr) == 0.5;
  if (german) {
    EXPECT_EQ(parseNumber(" 25000.25"), 25000.25f);
    EXPECT_EQ(parseNumber("-.25"), -0.25f);
    EXPECT_EQ(parseNumber(" 1.5e3"), 1500.0f);
    EXPECT_EQ(numberText(25000.25f), " 25000.25");
  }
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
  if (!german) GTEST_SKIP() << "the German locale does not take effect";
}

TEST(NumberField, TooLongGivesUpFractionDigitsThenHoldsAtTheFieldLimit) {
  // Fits: unchanged.
  EXPECT_EQ(numberField(-2500, 10), "-2500");
  // Fraction digits are dropped until it fits, never the whole part.
  EXPECT_EQ(numberField(1234567.25f, 10), " 1234567.2");
  EXPECT_EQ(numberField(-1234567.25f, 10), "-1234567.2");
  // A whole part wider than the field is held at the largest value it shows.
  EXPECT_EQ(numberField(1e12f, 10), " 999999999");
  EXPECT_EQ(numberField(-1e12f, 10), "-999999999");
  EXPECT_EQ(numberField(12345, 3), " 99");
  // A tiny fraction that rounds away is written as 0.
  EXPECT_EQ(numberField(0.0001f, 3), " 0");
}

// A value that is no number is written as 0, in a field of every width,
// also one too narrow for " 0" (no digits of it are ever worked out).
TEST(NumberField, NoNumberIsWrittenAsZeroInEveryWidth) {
  for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
    for (int width = 1; width <= 10; ++width) {
      SCOPED_TRACE(::testing::Message() << value << " in " << width);
      EXPECT_EQ(numberField(value, width), numberField(0.0f, width));
    }
  }
}

TEST(ParseNumber, TakesTheNumberAtTheStartAndNeverNanOrInfinity) {
  struct Case {
    const char* field;
    float value;
  } cases[] = {
      {"", 0},       {"     ", 0},      {" 5   ", 5},     {"-2500", -2500}, {" .25", 0.25f},
      {"12ab", 12},  {"abc", 0},        {"nan", 0},       {"inf", 0},       {"-inf", 0},
      {"1e99", 0},   {" 1e3", 1000},    {"-0", 0},        {"1.5.5", 1.5f},  {"+7", 7},
      {"0x10", 0},   {"  - 5", 0},      {"3D2", 300},
  };
  for (const auto& c : cases) {
    const float v = parseNumber(c.field);
    EXPECT_EQ(v, c.value) << '"' << c.field << '"';
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_FALSE(v == 0 && std::signbit(v)) << c.field;  // no negative zero from "-0"
  }
}

TEST(FormatPattern, FieldsRoundHalfToEvenAlignRightAndGroup) {
  EXPECT_EQ(formatPattern("##,###,###", {100000}), "   100,000");
  EXPECT_EQ(formatPattern("##,###,###", {-2500}), "    -2,500");
  EXPECT_EQ(formatPattern("##,###,###", {25000.5}), "    25,000");
  EXPECT_EQ(formatPattern("##,###,###", {25001.5}), "    25,002");
  EXPECT_EQ(formatPattern("##", {0}), " 0");
  EXPECT_EQ(formatPattern("###    ##", {10, 5}), " 10     5");
  EXPECT_EQ(formatPattern("##I###I ## I###I###I##I##I##I###I # ", {0, 10, 5, 50, 25, 0, 0, 0, 99, 0}),
            " 0I 10I  5 I 50I 25I 0I 0I 0I 99I 0 ");
  EXPECT_EQ(formatPattern("Name von Spieler ## : <            >", {3}), "Name von Spieler  3 : <            >");
  // Too wide for its run: shown whole so it stays readable.
  EXPECT_EQ(formatPattern("##", {123}), "123");
  EXPECT_EQ(formatPattern("##", {-0.4}), " 0");
}

TEST(FormatPattern, HugeValuesShowAllTheirDigits) {
  EXPECT_EQ(formatPattern("#,###", {123456789012345678.0}), "123,456,789,012,345,680");
  EXPECT_EQ(formatPattern("#,###", {1e18}), "1,000,000,000,000,000,000");
  EXPECT_EQ(formatPattern("##", {-1234567890123456789012.0}), "-1234567890123456774144");
  const std::string largest = formatPattern("#", {std::numeric_limits<double>::max()});
  EXPECT_EQ(largest.size(), 309u);
  EXPECT_EQ(largest.substr(0, 17), "17976931348623157");
  EXPECT_EQ(formatPattern("A##B", {std::numeric_limits<double>::quiet_NaN()}), "A 0B");
}

TEST(RoundHalfEven, Halves) {
  EXPECT_EQ(roundHalfEven(0.5), 0);
  EXPECT_EQ(roundHalfEven(1.5), 2);
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(-2.5), -2);
  EXPECT_EQ(roundHalfEven(3.7), 4);
}

// A damaged value far beyond any whole number the game counts with stops at
// the nearest end of the range instead of turning into an arbitrary number.
TEST(FloorInt, WholeNumbersBelowAndSaturatesBeyondTheRange) {
  constexpr int most = std::numeric_limits<int>::max();
  constexpr int least = std::numeric_limits<int>::min();
  const struct {
    double x;
    int whole;
  } cases[] = {
      {-0.5, -1},          {5.999, 5},           {0, 0},
      {-7, -7},            {9e30, most},          {-9e30, least},
      {1e38, most},        {2147483647.9, most},  {2147483648.0, most},
      {-2147483648.0, least}, {-2147483648.5, least}, {-2147483647.5, least},
      {std::numeric_limits<double>::infinity(), most}, {-std::numeric_limits<double>::infinity(), least},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(floorInt(c.x), c.whole) << c.x;
}

}  // namespace
}  // namespace korven
