#pragma once
// Hex dump lines as the buffer views and chip listings show them:
// " 0000: 0C 94 2A 00 FF ... FF   .”*.яяя...": the first byte's index, each byte as two hex
// digits and a blank, two more blanks, then each byte as a character (see AppendDisplayChar).
// 73 characters for 16 bytes.

#include <cstdint>
#include <span>
#include <string>

namespace orovorirur {

inline constexpr std::int32_t kDumpBytesPerLine = 16;

// One line for `bytes` (normally 16 of them) whose first has the 0-based index `firstIndex`.
std::string HexDumpLine(std::uint32_t firstIndex, std::span<const std::uint8_t> bytes);

}  // namespace orovorirur
