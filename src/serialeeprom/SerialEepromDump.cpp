#include "serialeeprom/SerialEepromDump.h"

#include <cstdio>

#include "image/Cp1251.h"
#include "protocol/Transactions.h"

namespace orovorirur {

std::string SerialEepromDumpLine(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  char label[16];
  std::snprintf(label, sizeof label, " %.4X:", static_cast<unsigned>(address));
  std::string line = label;
  for (const std::uint8_t byte : bytes) AppendHexGroup(line, byte);
  line += ' ';
  for (const std::uint8_t byte : bytes) AppendDisplayChar(line, byte);
  return line;
}

}  // namespace orovorirur
