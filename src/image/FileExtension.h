#pragma once
// What a file's name says about its format: the extension, compared without regard to case.

#include <filesystem>
#include <string>

namespace orovorirur {

// ".hex" for "Program.HEX"; empty when the name has none.
std::string LowerExtension(const std::filesystem::path& path);

// Named as an Intel HEX file: .hex, .eep (avr-objcopy's EEPROM files), .ihex or .ihx.
bool HasHexExtension(const std::filesystem::path& path);

// Named as a raw binary file: .bin.
bool HasBinExtension(const std::filesystem::path& path);

}  // namespace orovorirur
