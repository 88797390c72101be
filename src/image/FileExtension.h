#pragma once
// What a file's name says about its format: the extension, compared without regard to case.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace orovorirur {

// ".hex" for "Program.HEX"; empty when the name has none.
std::string LowerExtension(const std::filesystem::path& path);

// The names of Intel HEX files: .eep is what avr-objcopy names EEPROM data.
inline constexpr std::array<std::string_view, 4> kHexExtensions{".hex", ".eep", ".ihex", ".ihx"};

// Named as an Intel HEX file: one of kHexExtensions, in any case.
bool HasHexExtension(const std::filesystem::path& path);

// Named as a raw binary file: .bin.
bool HasBinExtension(const std::filesystem::path& path);

// Named as an ELF file (what avr-gcc writes): .elf.
bool HasElfExtension(const std::filesystem::path& path);

}  // namespace orovorirur
