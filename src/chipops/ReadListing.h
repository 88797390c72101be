#pragma once
// Listing lines of chip reads: " 0010: 0C 94 ..  .”..": the line's first byte address, a colon,
// each byte as a blank and two hex digits, two blanks, then each byte as a character.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orovorirur {

// Characters below 0x20 show as "."; the others as their Windows-1251 characters. `gap` goes
// between the hex part and the characters.
std::string ReadListingLine(std::uint32_t address, std::span<const std::uint8_t> bytes,
                            std::string_view gap = "  ");

}  // namespace orovorirur
