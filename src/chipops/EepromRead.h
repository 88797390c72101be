#pragma once
// Reading the chip's 512-byte EEPROM, one byte per "A"/"d" pair, into the EEPROM view's listing.

#include <cstdint>
#include <optional>
#include <vector>

#include "chipops/ChipContext.h"
#include "chipops/Progress.h"

namespace orovorirur {

inline constexpr int kEepromBytes = 512;
inline constexpr int kLastEepromAddress = kEepromBytes - 1;
inline constexpr const char* kEepromMemory = "the 512-byte EEPROM";

// The EEPROM byte at `address` ("A" hi lo, then "d") as one step of a transfer: nothing, with
// the reason noted in `c.failure`, when a stop was asked for or a transaction failed.
std::optional<std::uint8_t> ReadEepromByteAt(ChipContext& c, std::uint32_t address);

class EepromReader {
 public:
  // `readBytes` receives the bytes of each complete read, in address order.
  EepromReader(ChipContext& context, std::vector<std::uint8_t>& readBytes)
      : c_(context), progress_(context.form), read_bytes_(readBytes) {}

  // Expects programming mode and the windows disabled; re-enables them and closes the progress
  // window. A failure is reported here ("Avr Zovi EEprom Read Error"); the lines read so far stay
  // in the view.
  bool ReadEepromBytes();
  // "Read Data (Eeprom)".
  Outcome ReadEeprom1Click();
  // How many bytes the last complete read gave.
  std::size_t BytesRead() const { return read_bytes_.size(); }

 private:
  ChipContext& c_;
  Progress progress_;
  std::vector<std::uint8_t>& read_bytes_;
};

}  // namespace orovorirur
