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
// A byte as people type it: decimal, or hex after "0x"; nothing unless it is 0..255.
std::optional<std::uint8_t> ParseByteValue(std::string_view text);
// An address as the listings and messages label it: a blank and four upper-case hex digits.
std::string AddressGroup(std::uint32_t address);

}  // namespace orovorirur
