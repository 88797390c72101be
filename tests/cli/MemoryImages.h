#pragma once
// Flash contents as the tests expect and decode them: the fixture program at its addresses with
// erased bytes elsewhere, and what Intel HEX files and flash and EEPROM listings hold. Written
// apart from the program's own loader, so a shared mistake cannot hide.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/FileContents.h"

namespace orovorirur::cli::testing {

inline constexpr std::size_t kFlashSize = 8192;
inline constexpr std::size_t kEepromSize = 512;

using orovorirur::testing::FileContents;

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// `image` from address 0, then erased flash.
inline std::string FlashHolding(std::string image) {
  image.resize(kFlashSize, '\xFF');
  return image;
}

inline unsigned HexValue(const std::string& text, std::size_t at, std::size_t digits) {
  return static_cast<unsigned>(std::stoul(text.substr(at, digits), nullptr, 16));
}

// The data records of an Intel HEX text placed at their addresses; "" when a record is not a
// data or end record or lies outside the flash.
inline std::string HexToFlash(const std::string& text) {
  std::string flash(kFlashSize, '\xFF');
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] != ':' || line.size() < 11) return {};
    const unsigned count = HexValue(line, 1, 2), address = HexValue(line, 3, 4);
    const unsigned type = HexValue(line, 7, 2);
    if (type == 1) break;
    if (type != 0 || address + count > kFlashSize || line.size() < 11 + 2 * count) return {};
    for (unsigned i = 0; i < count; ++i) {
      flash[address + i] = static_cast<char>(HexValue(line, 9 + 2 * i, 2));
    }
  }
  return flash;
}

// The memory of `size` bytes a listing shows: lines " 01F0: 47 C0 ... (16 bytes)  text"; other
// lines are skipped. "" unless the listing covers every byte.
inline std::string ListingToMemory(const std::string& text, std::size_t size) {
  std::string memory(size, '\x00');
  std::size_t listed = 0;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() < 7 + 3 * 16 || line[0] != ' ' || line[5] != ':') continue;
    const unsigned address = HexValue(line, 1, 4);
    if (address + 16 > size) return {};
    for (unsigned i = 0; i < 16; ++i) {
      memory[address + i] = static_cast<char>(HexValue(line, 7 + 3 * i, 2));
    }
    listed += 16;
  }
  return listed == size ? memory : std::string();
}

inline std::string ListingToFlash(const std::string& text) {
  return ListingToMemory(text, kFlashSize);
}
inline std::string ListingToEeprom(const std::string& text) {
  return ListingToMemory(text, kEepromSize);
}

}  // namespace orovorirur::cli::testing
