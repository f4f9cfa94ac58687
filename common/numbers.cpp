#include "common/numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "common/decimal.h"

namespace korven {

double roundHalfEven(double value) {
  double r = std::round(value);  // halves away from zero
  if (std::fabs(value - std::trunc(value)) == 0.5) r = 2.0 * std::round(value / 2.0);
  return r;
}

namespace {

std::string withSign(float value, std::string digits) {
  // Fractions below one drop their leading zero, as the game always wrote them.
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
  return (std::signbit(value) && value != 0.0f ? "-" : " ") + digits;
}

std::string shortestDigits(float magnitude) { return shortestFixedDigits(magnitude); }

std::string fixedDigits(double magnitude, int decimals) {
  std::string s = exactFixedDigits(magnitude, decimals);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

std::string numberText(float value) {
  if (!std::isfinite(value)) value = 0;
  const float magnitude = std::fabs(value);
  if (magnitude < 16777216.0f && magnitude == std::trunc(magnitude)) {
    // Whole numbers below 2^24 are exact, so their digits are the shortest
    // text; most fields of the game files hold such numbers.
    char buf[16];
    char* p = buf + sizeof buf;
    auto n = static_cast<unsigned>(magnitude);
    do {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    *--p = std::signbit(value) && value != 0.0f ? '-' : ' ';
    return std::string(p, buf + sizeof buf);
  }
  return withSign(value, shortestDigits(magnitude));
}

std::string groupedNumberText(float value) {
  std::string text = numberText(value);
  const size_t digits = text.find_first_of("0123456789");
  if (digits == std::string::npos || text.find_first_of("Ee") != std::string::npos) return text;
  size_t end = text.find_first_not_of("0123456789", digits);
  if (end == std::string::npos) end = text.size();
  for (size_t at = end; at > digits + 3; at -= 3) text.insert(at - 3, ",");
  return text;
}

std::string numberField(float value, int width) {
  // As numberText writes it: no number is 0.
  if (!std::isfinite(value)) value = 0;
  std::string text = numberText(value);
  if (static_cast<int>(text.size()) <= width) return text;
  const double magnitude = std::fabs(static_cast<double>(value));
  // Give up fraction digits until it fits.
  for (int decimals = 8; decimals >= 0; --decimals) {
    std::string digits = fixedDigits(magnitude, decimals);
    std::string candidate = withSign(value, digits);
    if (candidate == " " || candidate == "-") candidate = " 0";
    if (static_cast<int>(candidate.size()) <= width) {
      if (parseNumber(candidate) == 0.0f) return " 0";
      return candidate;
    }
  }
  // The whole part is too wide: the largest value the field can hold.
  return (value < 0 ? "-" : " ") + (width > 1 ? fixedDigits(fieldLimit(width), 0) : std::string());
}

double fieldLimit(int width) {
  double limit = 1;
  for (int i = 1; i < width; ++i) limit *= 10;
  return limit - 1;
}

float holdToField(float value, int width) {
  // The limit as the largest float not above it: from ten places on the
  // nearest float can be larger (999999999 becomes 1e9, a digit more than
  // the field writes).
  float limit = static_cast<float>(fieldLimit(width));
  if (static_cast<double>(limit) > fieldLimit(width)) limit = std::nextafter(limit, 0.0f);
  return std::clamp(value, -limit, limit);
}

float parseNumber(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  std::string text;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) text += field[i++];
  bool digits = false;
  while (i < field.size() && field[i] >= '0' && field[i] <= '9') { text += field[i++]; digits = true; }
  if (i < field.size() && field[i] == '.') {
    text += field[i++];
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') { text += field[i++]; digits = true; }
  }
  if (!digits) return 0.0f;
  const bool exponentFollows = i < field.size() && (field[i] == 'e' || field[i] == 'E' || field[i] == 'd' || field[i] == 'D');
  if (!exponentFollows && text.size() <= 10 && text.find('.') == std::string::npos) {
    // A whole number of up to nine digits is exact as a double, just as the
    // conversion below would read it; most fields hold such numbers.
    long n = 0;
    for (char c : text)
      if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    const float f = static_cast<float>(static_cast<double>(text[0] == '-' ? -n : n));
    return f == 0.0f ? 0.0f : f;
  }
  if (exponentFollows) {
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < field.size() && (field[j] == '-' || field[j] == '+')) exponent += field[j++];
    bool expDigits = false;
    while (j < field.size() && field[j] >= '0' && field[j] <= '9') { exponent += field[j++]; expDigits = true; }
    if (expDigits) text += exponent;
  }
  // Read in the C locale: under the player's own one strtof would take a
  // decimal comma and cut every saved fraction off at the point. Read as a
  // float straight away: through a double the text would be rounded twice,
  // and a value could come back one step off its own shortest text.
  static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  float f = ::strtof_l(text.c_str(), nullptr, classic);
  if (!std::isfinite(f)) return 0.0f;  // beyond the range: strtof gives infinity
  if (f == 0.0f) f = 0.0f;  // no negative zero
  return f;
}

std::optional<double> soleNumber(std::string_view field) {
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i;
    return i - from;
  };
  while (i < field.size() && field[i] == ' ') ++i;
  const size_t from = i;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  size_t count = digits();
  if (i < field.size() && field[i] == '.') {
    ++i;
    count += digits();
  }
  if (count == 0) return std::nullopt;
  std::string text(field.substr(from, i - from));
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E' || field[i] == 'd' || field[i] == 'D')) {
    const size_t letter = i++;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
    // A letter without digits is no exponent but something after the number.
    if (digits() == 0) return std::nullopt;
    text += 'e';
    text += field.substr(letter + 1, i - letter - 1);
  }
  if (field.find_first_not_of(' ', i) != std::string_view::npos) return std::nullopt;
  static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return ::strtod_l(text.c_str(), nullptr, classic);
}

namespace {

// The digits of a whole, non-negative number, with thousands separators when
// asked, written backwards from `end`; returns where they begin.
char* wholeDigits(double magnitude, bool commas, char* end) {
  char* p = end;
  if (magnitude < 1e18) {
    // Every race figure and sum of money takes this way; no text conversion.
    auto n = static_cast<unsigned long long>(magnitude);
    int count = 0;
    do {
      if (commas && count > 0 && count % 3 == 0) *--p = ',';
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
      ++count;
    } while (n != 0);
    return p;
  }
  const std::string whole = exactFixedDigits(magnitude, 0);
  int count = 0;
  for (const char* d = whole.data() + whole.size(); d != whole.data(); ++count) {
    if (commas && count > 0 && count % 3 == 0) *--p = ',';
    *--p = *--d;
  }
  return p;
}

}  // namespace

std::string formatPattern(std::string_view pattern, std::initializer_list<double> values) {
  std::string out;
  out.reserve(pattern.size() + 8);
  auto next = values.begin();
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] != '#') {
      const size_t plain = std::min(pattern.find('#', i), pattern.size());
      out.append(pattern, i, plain - i);
      i = plain;
      continue;
    }
    size_t width = 0;
    bool commas = false;
    while (i < pattern.size() && (pattern[i] == '#' || (pattern[i] == ',' && i + 1 < pattern.size() && pattern[i + 1] == '#'))) {
      if (pattern[i] == ',') commas = true;
      ++width;
      ++i;
    }
    double v = next != values.end() ? *next++ : 0.0;
    if (!std::isfinite(v)) v = 0;
    double r = roundHalfEven(v);
    if (r == 0) r = 0;  // no "-0"
    // Room for the largest double's 309 digits, their separators and a sign.
    char buf[480];
    char* const end = buf + sizeof buf;
    char* digits = wholeDigits(std::fabs(r), commas, end);
    if (r < 0) *--digits = '-';
    const size_t length = static_cast<size_t>(end - digits);
    if (length < width) out.append(width - length, ' ');
    out.append(digits, length);
  }
  return out;
}

}  // namespace korven
