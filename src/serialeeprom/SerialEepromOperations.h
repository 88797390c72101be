#pragma once
// Reading, writing and verifying a 24C01..24C16 I2C EEPROM through the programmer, one byte
// address at a time: "A" hi lo sets the address, "i" v writes a byte, "I" reads one. The write
// and the verify take their bytes from FlashImage; the read fills the serial EEPROM buffer and
// lists it in the log.

#include <cstdint>
#include <optional>
#include <string>

#include "chipops/ChipContext.h"
#include "chipops/Progress.h"
#include "image/SerialEepromBuffer.h"

namespace orovorirur {

class SerialEepromOperations {
 public:
  SerialEepromOperations(ChipContext& context, SerialEepromBuffer& buffer)
      : c_(context), buffer_(buffer), progress_(context.form) {}

  // The selected chip's last byte address; 0 when cbChip selects no serial EEPROM.
  std::int32_t SerialEepromLastAddress() const;

  // "ReadAll" for a 24Cxx: the whole chip into the buffer and the log.
  Outcome cb24C08Click();
  // "Write All" for a 24Cxx: FlashImage into the whole chip (0xFF past its data), then the
  // verify.
  Outcome Write24CXXClick();
  // Compares the whole chip with FlashImage.
  Outcome Verify24CXX() { return Verify(std::nullopt); }
  // "VerifyAll" for a 24Cxx.
  Outcome cbVerifu24CXXClick() { return Verify24CXX(); }

 private:
  // The chip an operation works on, taken once when it starts: the user may pick another while
  // it runs.
  struct SelectedChip {
    std::int32_t last;  // 0: no serial EEPROM
    std::string name;   // "24C02"
  };
  SelectedChip Selected() const;

  // The verify, on the chip the write before it had, or on the selected one.
  Outcome Verify(std::optional<SelectedChip> chip);

  // The programmer's "P" acknowledgement; without it the failure is noted.
  bool EnterProgrammingMode();
  // "A" hi lo with exactly 0x0D back, then "I" (read and verify). Nothing, and the failure
  // noted at `address`, when either is not answered as it should be.
  std::optional<std::uint8_t> ReadByteAt(std::int32_t address);
  // "A" hi lo with exactly 0x0D back.
  bool SetAddress(std::int32_t address);
  // "A" hi lo whose first reply byte is 0x0D (write).
  bool SetWriteAddress(std::int32_t address);
  // "i" and the byte; the first reply byte must be 0x0D.
  bool WriteByte(std::uint8_t value);
  // "I": 0x0D, then the byte. Nothing when the reply does not begin with 0x0D.
  std::optional<std::uint8_t> ReadByte();

  // Before the write or the verify: an image to compare or write that fits the selected chip.
  // A refusal closes the port (the port is open here).
  Outcome CheckImage(const SelectedChip& chip);
  // The end of a failed read, write or verify: leave programming mode, close the port and the
  // progress window, show `message`; the outcome the routine noted.
  Outcome Failed(const std::string& message);

  ChipContext& c_;
  SerialEepromBuffer& buffer_;
  Progress progress_;
};

}  // namespace orovorirur
