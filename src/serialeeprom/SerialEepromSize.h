#pragma once
// The 24Cxx chips of cbChip and their sizes.

#include <cstdint>
#include <string>

namespace orovorirur {

// The last byte address of the chip at `chipIndex` in cbChip: 127 for "24C01" (index 1) up to
// 2047 for "24C16" (index 5); 0 for "ATmega8" and anything else, which has no serial EEPROM.
std::int32_t SerialEepromLastAddress(int chipIndex);

// "the 24C02's 256 bytes": the memory as a reason names it.
std::string SerialEepromMemoryName(const std::string& chip, std::int32_t lastAddress);

}  // namespace orovorirur
