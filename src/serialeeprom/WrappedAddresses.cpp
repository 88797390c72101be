#include "serialeeprom/WrappedAddresses.h"

#include <algorithm>

#include "serialeeprom/SerialEepromSize.h"

namespace orovorirur {

namespace {

constexpr int kFirstSerialEeprom = 1;  // "24C01" in cbChip

std::size_t ChipSize(int chipIndex) {
  return static_cast<std::size_t>(SerialEepromLastAddress(chipIndex)) + 1;
}

bool RepeatsEvery(std::span<const std::uint8_t> bytes, std::size_t period) {
  for (std::size_t i = period; i < bytes.size(); ++i) {
    if (bytes[i] != bytes[i - period]) return false;
  }
  return true;
}

}  // namespace

std::optional<int> SmallerChipRepeated(std::span<const std::uint8_t> bytes, int chipIndex) {
  if (bytes.empty() ||
      std::all_of(bytes.begin(), bytes.end(), [&](std::uint8_t b) { return b == bytes.front(); })) {
    return std::nullopt;
  }
  for (int smaller = kFirstSerialEeprom; smaller < chipIndex; ++smaller) {
    const std::size_t size = ChipSize(smaller);
    if (size < bytes.size() && RepeatsEvery(bytes, size)) return smaller;
  }
  return std::nullopt;
}

std::vector<int> SmallerChipsHolding(std::span<const std::uint8_t> written, std::uint8_t found,
                                     int chipIndex) {
  std::vector<int> chips;
  if (written.empty() || written.front() == found) return chips;
  for (int smaller = kFirstSerialEeprom; smaller < chipIndex; ++smaller) {
    const std::size_t size = ChipSize(smaller);
    if (size >= written.size()) continue;
    // The last byte written to an address the small chip takes for 0.
    const std::size_t last_at_zero = (written.size() - 1) / size * size;
    if (written[last_at_zero] == found) chips.push_back(smaller);
  }
  return chips;
}

}  // namespace orovorirur
