#pragma once
// Builds Intel HEX record lines for the tests, checksum included.

#include <cstdint>
#include <string>
#include <vector>

#include "image/HexText.h"

namespace orovorirur::testing {

inline std::string Record(int width, std::uint64_t address, std::uint8_t type,
                          const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(data.size())};
  for (int i = width - 1; i >= 0; --i) {
    bytes.push_back(i < 8 ? static_cast<std::uint8_t>(address >> 8 * i) : 0);  // wider: zeros
  }
  bytes.push_back(type);
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (const std::uint8_t byte : bytes) sum += byte;
  bytes.push_back(static_cast<std::uint8_t>(-sum));
  std::string line = ":";
  for (const std::uint8_t byte : bytes) AppendHexByte(line, byte);
  return line;
}

inline std::string DataRecord(std::uint64_t address, const std::vector<std::uint8_t>& data) {
  return Record(2, address, 0x00, data);
}

// Count bytes counting up from `first`.
inline std::vector<std::uint8_t> Bytes(int count, int first = 0) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(first + i));
  return bytes;
}

inline const std::string kEnd = ":00000001FF";

}  // namespace orovorirur::testing
