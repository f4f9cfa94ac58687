// RENNEN.DAT and WETTE.DAT from arbitrary bytes: single records, and the
// two files read from a folder.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "common/racefiles.h"
#include "fuzz/fuzz_support.h"

using namespace korven;

namespace {

// The writes are compared, not the entries, so a number that the first write changes to fit is
// accepted if the second write repeats it.
void checkRoundTrips(const RaceEntry& e) {
  fuzz::checkEntry(e);
  const std::string once = encodeRaceEntry(e);
  fuzz::check(once.size() == raceEntryRecordLength, "RENNEN.DAT record length");
  const RaceEntry back = decodeRaceEntry(once);
  fuzz::checkEntry(back);
  fuzz::check(encodeRaceEntry(back) == once, "a second write of a read entry writes other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  // Decoded before the split, so the record may be shorter or longer than its format and may hold
  // the separator.
  checkRoundTrips(decodeRaceEntry(all));
  fuzz::checkCount(decodeFieldCount(all));

  const auto parts = fuzz::splitParts(all, 2);
  const auto& folder = fuzz::scratchFolder();
  {
    std::ofstream out(folder / raceFileName, std::ios::binary);
    out << parts[0];
  }
  // Input without a separator leaves the count file missing, since scratchFolder() has just
  // emptied the folder.
  if (parts.size() > 1) {
    std::ofstream out(folder / fieldCountFileName, std::ios::binary);
    out << parts[1];
  }
  RaceField field{};
  FieldCount count;
  readRaceFiles(field, count, folder);
  fuzz::checkCount(count);
  // Slots start at 1, and those the file did not fill must pass too.
  for (int k = 1; k <= raceEntrySlots; ++k) checkRoundTrips(field[static_cast<size_t>(k)]);
  const FieldCount back = decodeFieldCount(encodeFieldCount(count));
  fuzz::check(back == count, "field count does not read back");
  return 0;
}
