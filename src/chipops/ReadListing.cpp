#include "chipops/ReadListing.h"

#include "image/Cp1251.h"
#include "image/HexText.h"
#include "protocol/Transactions.h"

namespace orovorirur {

std::string ReadListingLine(std::uint32_t address, std::span<const std::uint8_t> bytes,
                            std::string_view gap) {
  std::string line = AddressGroup(address) + ":";
  for (std::uint8_t byte : bytes) AppendHexGroup(line, byte);
  line += gap;
  for (std::uint8_t byte : bytes) AppendDisplayChar(line, byte);
  return line;
}

}  // namespace orovorirur
