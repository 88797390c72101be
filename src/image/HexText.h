#pragma once
// Hex digits as the image files and listings write them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orovorirur {

// 0..15 for 0-9, A-F, a-f; nothing for any other character.
std::optional<std::uint8_t> HexDigitValue(char digit);
// The byte of two hex digits (either case); nothing unless both are hex digits.
std::optional<std::uint8_t> HexPairValue(std::string_view pair);
// Two upper-case hex digits.
void AppendHexByte(std::string& out, std::uint8_t byte);
std::string HexByte(std::uint8_t byte);

}  // namespace orovorirur
