// Numbers as the game writes them: in message texts, in the data files and
// in the "#" patterns of the screens.
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace korven {

// Decimal text with a blank in front when not negative: 6 -> " 6",
// -2500 -> "-2500", 25000.25 -> " 25000.25", 0.5 -> " .5". Whole numbers have
// no point; fractions are the shortest text that reads back as the same
// single-precision value.
std::string numberText(float value);
// The same with the thousands set apart by commas, as English writes an
// amount: 175000 -> " 175,000", -2500.5 -> "-2,500.5".
std::string groupedNumberText(float value);

// The text of a number for a file field of the given width. When the exact
// text is too long, fraction digits are given up first (the value is rounded
// to what fits); a whole part that does not fit is held at the largest value
// the field can show, so a stored value never reads back as an unrelated
// number of the same size.
std::string numberField(float value, int width);

// The largest magnitude a number field of this width can be written with:
// a sign place and width - 1 nines (9999 for a field of five places). A save
// holds a larger value at it, and a load holds what it reads to the largest
// float not above it (999999936 for the cash's ten places), so no number
// beyond what the files can carry ever reaches the game.
double fieldLimit(int width);
float holdToField(float value, int width);

// Reads a number field: leading blanks skipped, then an optional sign,
// digits, a point and digits, an optional exponent; whatever follows ends it.
// Anything that is not a number reads as 0; values beyond the single-precision
// range read as 0 too, so no NaN and no infinity ever enters the game.
float parseNumber(std::string_view field);

// The number of a field that holds nothing else, read as parseNumber reads:
// leading blanks, the number, and nothing but blanks after it. Its value is
// taken as written, as a double and beyond the single-precision range, so
// that a value no field can carry is seen as it stands. Nothing when the
// field holds no number or more than blanks follows it.
std::optional<double> soleNumber(std::string_view field);

// Nearest whole number, halves to the even neighbour.
double roundHalfEven(double value);

// floor(x) as a whole number, for the game's draws and every other place
// where a value becomes a count. Beyond the range of int it stops at the
// nearer end and NaN gives 0, so no damaged value makes the conversion
// overflow.
inline int floorInt(double x) {
  const double f = std::floor(x);
  if (f >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (f <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (std::isnan(f)) return 0;
  return static_cast<int>(f);
}

// a + b held to the range of int, for the race's sums of advances and
// steps, which damaged values could otherwise carry beyond it.
inline int saturatingAdd(long long a, long long b) {
  const long long sum = a + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// Prints a screen pattern: each run of "#" (commas inside a run ask for
// thousands separators and count as positions) takes the next value, rounded
// half to even and right-aligned; every other character is printed as it is.
// A value too wide for its run is printed whole and widens the run, so it
// stays readable.
std::string formatPattern(std::string_view pattern, std::initializer_list<double> values);

}  // namespace korven
