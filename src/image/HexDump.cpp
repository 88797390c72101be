#include "image/HexDump.h"

#include "image/Cp1251.h"
#include "image/HexText.h"

namespace orovorirur {

std::string HexDumpLine(std::uint32_t firstIndex, std::span<const std::uint8_t> bytes) {
  std::string line = AddressGroup(firstIndex) + ": ";
  line.reserve(line.size() + bytes.size() * 5 + 2);
  for (const std::uint8_t byte : bytes) {
    AppendHexByte(line, byte);
    line.push_back(' ');
  }
  line += "  ";
  for (const std::uint8_t byte : bytes) AppendDisplayChar(line, byte);
  return line;
}

}  // namespace orovorirur
