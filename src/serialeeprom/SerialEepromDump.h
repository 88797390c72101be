#pragma once
// The lines a serial EEPROM read adds to the log: " 0010: 41 42 ... 50 AB...P": the address of
// the line's first byte, a colon, each byte as a blank and two hex digits, one blank, then each
// byte as a character. 71 characters for 16 bytes.

#include <cstdint>
#include <span>
#include <string>

namespace orovorirur {

inline constexpr int kSerialEepromDumpBytes = 16;

std::string SerialEepromDumpLine(std::uint32_t address, std::span<const std::uint8_t> bytes);

}  // namespace orovorirur
