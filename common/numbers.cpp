#include "common/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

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

std::string shortestDigits(float magnitude) {
  char buf[128];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

std::string fixedDigits(double magnitude, int decimals) {
  char buf[128];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, decimals);
  std::string s(buf, res.ptr);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

std::string numberText(float value) {
  if (!std::isfinite(value)) value = 0;
  return withSign(value, shortestDigits(std::fabs(value)));
}

std::string numberField(float value, int width) {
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
  return (value < 0 ? "-" : " ") + std::string(static_cast<size_t>(width - 1), '9');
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
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E' || field[i] == 'd' || field[i] == 'D')) {
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < field.size() && (field[j] == '-' || field[j] == '+')) exponent += field[j++];
    bool expDigits = false;
    while (j < field.size() && field[j] >= '0' && field[j] <= '9') { exponent += field[j++]; expDigits = true; }
    if (expDigits) text += exponent;
  }
  const double v = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return 0.0f;
  float f = static_cast<float>(v);
  if (f == 0.0f) f = 0.0f;  // no negative zero
  return f;
}

std::string formatPattern(std::string_view pattern, std::initializer_list<double> values) {
  std::string out;
  auto next = values.begin();
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] != '#') {
      out += pattern[i++];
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
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed, 0);
    std::string digits(buf, res.ptr);
    if (commas) {
      std::string grouped;
      int n = 0;
      for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (n > 0 && n % 3 == 0) grouped.insert(grouped.begin(), ',');
        grouped.insert(grouped.begin(), *it);
        ++n;
      }
      digits = grouped;
    }
    if (r < 0) digits = "-" + digits;
    if (digits.size() < width) digits = std::string(width - digits.size(), ' ') + digits;
    out += digits;
  }
  return out;
}

}  // namespace korven
