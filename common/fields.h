// Fixed-width fields of the game's record files, shared by the readers and
// writers of the game files and the race files.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "common/numbers.h"

namespace korven::fields {

// Left-justified, padded with blanks, cut on the right.
inline std::string text(std::string_view value, size_t width) {
  std::string s(value.substr(0, width));
  s.resize(width, ' ');
  return s;
}

inline std::string number(float value, size_t width) {
  return text(numberField(value, static_cast<int>(width)), width);
}

// A field of a record that may be shorter than it should be.
inline std::string_view at(std::string_view record, size_t offset, size_t width) {
  if (offset >= record.size()) return {};
  return record.substr(offset, std::min(width, record.size() - offset));
}

// A number read from its field and held to what the field's width can be
// written with, whatever the field holds.
inline float numberAt(std::string_view record, size_t offset, size_t width) {
  return holdToField(parseNumber(at(record, offset, width)), static_cast<int>(width));
}

// A count read whole and held to its range, whatever the field holds.
inline int wholeInRange(std::string_view field, int low, int high) {
  return std::clamp(floorInt(parseNumber(field)), low, high);
}

}  // namespace korven::fields
