// Decimal digits of binary floating-point numbers in fixed notation, worked
// out from the exact binary value. The texts are the same with every C++
// library and locale, so a game file written by one edition of the game
// reads back the same in another.
#pragma once

#include <string>

namespace korven {

// The fewest fraction digits that read back as the same single-precision
// value, the nearest such text when there are two: 0.1f -> "0.1",
// 12.5f -> "12.5", 33554434.0f -> "33554434". For a finite value >= 0.
std::string shortestFixedDigits(float magnitude);

// Exactly `decimals` fraction digits, rounded from the exact binary value,
// halves to the even neighbour: (0.125, 2) -> "0.12", (2.5, 0) -> "2". For a
// finite value >= 0.
std::string exactFixedDigits(double magnitude, int decimals);

}  // namespace korven
