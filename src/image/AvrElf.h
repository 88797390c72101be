#pragma once
// What an avr-gcc ELF file holds for an ATmega8, memory by memory. avr-libc's linker scripts
// load each memory at its own offset: flash from 0, EEPROM (EEMEM) from 0x810000, the fuse bytes
// (FUSES) from 0x820000, the lock byte (LOCKBITS) from 0x830000 and the signature the program was
// built for from 0x840000.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orovorirur {

// Consecutive bytes of one memory from `address` (0-based within that memory) on.
struct ImagePiece {
  std::uint32_t address = 0;
  std::vector<std::uint8_t> bytes;
};

struct AvrElfImage {
  std::vector<ImagePiece> flash;   // sorted by address, never overlapping
  std::vector<ImagePiece> eeprom;  // sorted by address, never overlapping
  std::optional<std::uint8_t> low;
  std::optional<std::uint8_t> high;
  std::optional<std::uint8_t> lock;

  // The low and high fuse and the lock byte are all there, as a configuration write needs them.
  bool HasConfiguration() const { return low && high && lock; }
};

// The ATmega8's memories; a file with bytes beyond them is refused.
inline constexpr std::uint32_t kElfFlashBytes = 8192;
inline constexpr std::uint32_t kElfEepromBytes = 512;

// Reads an ELF file made for the ATmega8. Nothing, with `why` set, when it is not a 32-bit AVR
// ELF file, is truncated, was built for an AVR whose instructions or signature the ATmega8 lacks,
// or holds bytes past the ATmega8's flash, EEPROM, two fuse bytes or lock byte.
std::optional<AvrElfImage> ReadAvrElf(std::string_view file, std::string& why);

}  // namespace orovorirur
