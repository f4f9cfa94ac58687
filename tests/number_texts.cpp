// Prints the game's number texts for a fixed spread of values, so that the
// terminal and the browser edition can be compared line by line: both must
// write the same bytes into the same files.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "common/numbers.h"

int main() {
  std::mt19937 gen(4711);
  for (int i = 0; i < 20000; ++i) {
    float v = 0;
    switch (i % 4) {
      case 0: {  // any float
        const auto bits = static_cast<std::uint32_t>(gen());
        std::memcpy(&v, &bits, sizeof v);
        break;
      }
      case 1: v = static_cast<float>(static_cast<int>(gen() % 20000000) - 10000000) / 100.0f; break;  // money
      case 2: v = static_cast<float>(gen() % 1000) / 7.0f; break;                     // odds and thirds
      case 3: v = static_cast<float>(static_cast<int>(gen() % 200000)) / 4.0f; break;  // quarters
    }
    const std::string field = korven::numberField(v, 10);
    std::printf("%s|%s|%s|%g\n", korven::numberText(v).c_str(), field.c_str(),
                korven::formatPattern("##,###,###", {static_cast<double>(v)}).c_str(),
                static_cast<double>(korven::parseNumber(field)));
  }
}
