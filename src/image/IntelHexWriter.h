#pragma once
// Intel HEX text of a byte array: data records from address 0, then the end record.

#include <cstdint>
#include <span>
#include <string>

namespace orovorirur {

std::string IntelHexText(std::span<const std::uint8_t> bytes, std::size_t bytesPerRecord = 16);

}  // namespace orovorirur
