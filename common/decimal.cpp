#include "common/decimal.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace korven {

namespace {

// A whole number in base 10^9 limbs, lowest first.
struct BigWhole {
  std::vector<std::uint32_t> limbs{0};

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      const std::uint64_t v = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(v % 1000000000u);
      carry = v / 1000000000u;
    }
    while (carry != 0) {
      limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
      carry /= 1000000000u;
    }
  }
  std::string digits() const {
    std::string out = std::to_string(limbs.back());
    for (size_t i = limbs.size() - 1; i-- > 0;) {
      const std::string part = std::to_string(limbs[i]);
      out.append(9 - part.size(), '0');
      out += part;
    }
    return out;
  }
};

// A non-negative decimal: whole digits (no leading zeros, "0" for none) and
// fraction digits (no trailing zeros).
struct Decimal {
  std::string whole;
  std::string fraction;
};

Decimal exactDecimal(double v) {
  // No number has no digits; its mantissa would not fit a whole number.
  if (v == 0 || !std::isfinite(v)) return {"0", ""};
  int exponent = 0;
  const double mantissa = std::frexp(v, &exponent);
  auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  exponent -= 53;
  while ((m & 1) == 0) {
    m >>= 1;
    ++exponent;
  }
  BigWhole n;
  n.limbs = {static_cast<std::uint32_t>(m % 1000000000u), static_cast<std::uint32_t>(m / 1000000000u % 1000000000u),
             static_cast<std::uint32_t>(m / 1000000000000000000u)};
  while (n.limbs.size() > 1 && n.limbs.back() == 0) n.limbs.pop_back();
  // v = m * 2^exponent; below one, m * 5^k / 10^k with k = -exponent.
  int fractionDigits = 0;
  for (; exponent > 0; exponent -= std::min(exponent, 30)) n.multiply(1u << std::min(exponent, 30));
  for (int k = -exponent; k > 0; k -= std::min(k, 13)) {
    std::uint32_t p = 1;
    for (int i = 0; i < std::min(k, 13); ++i) p *= 5;
    n.multiply(p);
  }
  fractionDigits = -exponent;
  std::string digits = n.digits();
  if (static_cast<int>(digits.size()) <= fractionDigits)
    digits.insert(0, static_cast<size_t>(fractionDigits) + 1 - digits.size(), '0');
  Decimal d{digits.substr(0, digits.size() - static_cast<size_t>(fractionDigits)),
            digits.substr(digits.size() - static_cast<size_t>(fractionDigits))};
  while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
  return d;
}

// -1, 0, 1 as a < b, a == b, a > b.
int compare(const Decimal& a, const Decimal& b) {
  if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size() ? -1 : 1;
  if (a.whole != b.whole) return a.whole < b.whole ? -1 : 1;
  const size_t n = std::max(a.fraction.size(), b.fraction.size());
  const std::string fa = a.fraction + std::string(n - a.fraction.size(), '0');
  const std::string fb = b.fraction + std::string(n - b.fraction.size(), '0');
  return fa == fb ? 0 : fa < fb ? -1 : 1;
}

// The value cut after `decimals` fraction digits, as whole and fraction
// digits of exactly that length; `up` adds one in the last place.
Decimal cut(const Decimal& v, int decimals, bool up) {
  std::string fraction = v.fraction.substr(0, static_cast<size_t>(decimals));
  fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
  std::string all = v.whole + fraction;
  if (up) {
    size_t i = all.size();
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i == 0) all.insert(0, 1, '1');
    else ++all[i - 1];
  }
  Decimal d{all.substr(0, all.size() - static_cast<size_t>(decimals)), all.substr(all.size() - static_cast<size_t>(decimals))};
  while (d.whole.size() > 1 && d.whole[0] == '0') d.whole.erase(0, 1);
  return d;
}

// What is left after `decimals` fraction digits, against half a unit of the
// last place: -1 below, 0 exactly half, 1 above.
int restAgainstHalf(const Decimal& v, int decimals) {
  const size_t at = static_cast<size_t>(decimals);
  if (v.fraction.size() <= at) return -1;
  const std::string rest = v.fraction.substr(at);
  if (rest[0] != '5') return rest[0] < '5' ? -1 : 1;
  return rest.size() == 1 ? 0 : 1;  // no trailing zeros: anything after the 5 is more
}

bool lastDigitOdd(const Decimal& d) {
  const char c = d.fraction.empty() ? d.whole.back() : d.fraction.back();
  return (c - '0') % 2 != 0;
}

std::string text(const Decimal& d) { return d.fraction.empty() ? d.whole : d.whole + "." + d.fraction; }

}  // namespace

std::string exactFixedDigits(double magnitude, int decimals) {
  const Decimal v = exactDecimal(magnitude);
  const int rest = restAgainstHalf(v, decimals);
  const Decimal down = cut(v, decimals, false);
  return text(rest > 0 || (rest == 0 && lastDigitOdd(down)) ? cut(v, decimals, true) : down);
}

std::string shortestFixedDigits(float magnitude) {
  if (magnitude == 0) return "0";
  // The texts that read back as this value lie between the midpoints to its
  // neighbours; a midpoint itself reads back as the value with the even
  // mantissa.
  int exponent = 0;
  const float mantissa = std::frexp(magnitude, &exponent);
  auto m = static_cast<std::int64_t>(std::ldexp(mantissa, 24));
  exponent -= 24;
  if (exponent < -149) {  // subnormal: fewer mantissa bits, fixed spacing
    m >>= (-149 - exponent);
    exponent = -149;
  }
  const bool narrowBelow = m == (std::int64_t{1} << 23) && exponent > -149;
  const Decimal v = exactDecimal(static_cast<double>(magnitude));
  const Decimal low = narrowBelow ? exactDecimal(std::ldexp(static_cast<double>(4 * m - 1), exponent - 2))
                                  : exactDecimal(std::ldexp(static_cast<double>(2 * m - 1), exponent - 1));
  const Decimal high = exactDecimal(std::ldexp(static_cast<double>(2 * m + 1), exponent - 1));
  const bool edgesReadBack = m % 2 == 0;
  auto readsBack = [&](const Decimal& d) {
    const int lo = compare(d, low);
    const int hi = compare(d, high);
    return (lo > 0 || (lo == 0 && edgesReadBack)) && (hi < 0 || (hi == 0 && edgesReadBack));
  };
  for (int decimals = 0;; ++decimals) {
    const Decimal down = cut(v, decimals, false);
    if (static_cast<int>(v.fraction.size()) <= decimals) return text(down);
    const Decimal up = cut(v, decimals, true);
    const bool downOk = readsBack(down);
    const bool upOk = readsBack(up);
    if (!downOk && !upOk) continue;
    if (downOk != upOk) return text(downOk ? down : up);
    const int rest = restAgainstHalf(v, decimals);
    return text(rest < 0 || (rest == 0 && !lastDigitOdd(down)) ? down : up);
  }
}

}  // namespace korven
