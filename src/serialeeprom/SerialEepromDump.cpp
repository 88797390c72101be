#include "serialeeprom/SerialEepromDump.h"

#include "chipops/ReadListing.h"

namespace orovorirur {

std::string SerialEepromDumpLine(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  return ReadListingLine(address, bytes, " ");
}

}  // namespace orovorirur
