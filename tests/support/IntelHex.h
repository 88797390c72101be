#pragma once
// Intel HEX text for test images.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orovorirur::testing {

// Data records of up to `perRecord` bytes starting at `address`, then the end record.
inline std::string IntelHex(const std::vector<std::uint8_t>& bytes, unsigned address = 0,
                            std::size_t perRecord = 16, bool withEnd = true) {
  std::string text;
  char buffer[16];
  for (std::size_t at = 0; at < bytes.size(); at += perRecord) {
    const std::size_t count = std::min(perRecord, bytes.size() - at);
    const unsigned record_address = address + static_cast<unsigned>(at);
    unsigned sum = static_cast<unsigned>(count) + (record_address >> 8) + (record_address & 0xFF);
    std::snprintf(buffer, sizeof buffer, ":%02X%04X00", static_cast<unsigned>(count),
                  record_address & 0xFFFF);
    text += buffer;
    for (std::size_t i = 0; i < count; ++i) {
      std::snprintf(buffer, sizeof buffer, "%02X", bytes[at + i]);
      text += buffer;
      sum += bytes[at + i];
    }
    std::snprintf(buffer, sizeof buffer, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    text += buffer;
  }
  if (withEnd) text += ":00000001FF\n";
  return text;
}

// Bytes at an address: one piece of a sparse image.
struct HexPiece {
  unsigned address;
  std::vector<std::uint8_t> bytes;
};

// The pieces' data records in order, then the end record.
inline std::string IntelHexPieces(const std::vector<HexPiece>& pieces) {
  std::string text;
  for (const HexPiece& piece : pieces) text += IntelHex(piece.bytes, piece.address, 16, false);
  return text + ":00000001FF\n";
}

// `count` bytes of a recognisable pattern.
inline std::vector<std::uint8_t> Pattern(std::size_t count, unsigned seed = 7) {
  std::vector<std::uint8_t> bytes(count);
  unsigned state = seed;
  for (auto& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(state >> 16);
  }
  return bytes;
}

}  // namespace orovorirur::testing
