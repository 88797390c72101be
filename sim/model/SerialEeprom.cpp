#include "sim/model/SerialEeprom.h"

namespace orovorirur::sim {

std::optional<SerialEepromSize> SerialEepromSizeFromName(std::string_view name) {
  if (name.starts_with("24C") || name.starts_with("24c")) name.remove_prefix(3);
  if (name == "01" || name == "1") return SerialEepromSize::k24C01;
  if (name == "02" || name == "2") return SerialEepromSize::k24C02;
  if (name == "04" || name == "4") return SerialEepromSize::k24C04;
  if (name == "08" || name == "8") return SerialEepromSize::k24C08;
  if (name == "16") return SerialEepromSize::k24C16;
  return std::nullopt;
}

// Blank chips read 0xFF.
SerialEeprom::SerialEeprom(SerialEepromSize size)
    : bytes_(static_cast<std::size_t>(size), std::uint8_t{0xFF}) {}

}  // namespace orovorirur::sim
