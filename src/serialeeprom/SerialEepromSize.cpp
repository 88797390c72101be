#include "serialeeprom/SerialEepromSize.h"

#include <array>

namespace orovorirur {

std::int32_t SerialEepromLastAddress(int chipIndex) {
  constexpr std::array<std::int32_t, 6> kLastAddress{0, 127, 255, 511, 1023, 2047};
  if (chipIndex < 0 || chipIndex >= static_cast<int>(kLastAddress.size())) return 0;
  return kLastAddress[static_cast<std::size_t>(chipIndex)];
}

std::string SerialEepromMemoryName(const std::string& chip, std::int32_t lastAddress) {
  return "the " + chip + "'s " + std::to_string(lastAddress + 1) + " bytes";
}

}  // namespace orovorirur
