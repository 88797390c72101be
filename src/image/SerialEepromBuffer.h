#pragma once
// The bytes of the last serial (24Cxx) EEPROM read, as "Save File As" writes them.

#include <cstdint>
#include <vector>

namespace orovorirur {

using SerialEepromBuffer = std::vector<std::uint8_t>;

}  // namespace orovorirur
