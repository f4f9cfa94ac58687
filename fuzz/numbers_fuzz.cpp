// The number fields underneath every file: reading arbitrary text, and
// writing any single-precision value into a field of any width.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/numbers.h"
#include "fuzz/fuzz_support.h"

using namespace korven;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const float read = parseNumber(text);
  fuzz::check(std::isfinite(read) && !(read == 0 && std::signbit(read)), "a read number is not finite or is -0");
  (void)formatPattern(text, {read, -read, 1e300, std::nan("")});

  if (size < 5) return 0;
  float value;
  std::memcpy(&value, data, sizeof value);
  const int width = 1 + data[4] % 10;  // the fields of the files are 1 to 10 wide
  const std::string field = numberField(value, width);
  fuzz::check(static_cast<int>(field.size()) <= width, "number wider than its field");
  const float back = parseNumber(field);
  fuzz::check(std::isfinite(back), "field reads back as no number");
  if (std::isfinite(value)) {
    // The exact text reads back as the very same value, and when it fits,
    // the field holds it unchanged.
    const std::string exact = numberText(value);
    fuzz::check(parseNumber(exact) == value, "numberText does not read back as its value");
    if (static_cast<int>(exact.size()) <= width) fuzz::check(back == value, "a fitting value changed in its field");
    // A value held at its field's limit stays there at the next save.
    fuzz::check(numberField(back, width) == field || back == 0, "a stored value moves at the next save");
  }
  return 0;
}
