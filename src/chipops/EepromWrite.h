#pragma once
// Writing EepromImage into the chip's EEPROM and comparing it: the byte path (an "A"/"D" pair
// per byte), the block path (128 bytes per "B" command, no read-back) and the byte-by-byte
// verify. Image byte i belongs to EEPROM address i - 1; no address past 0x1FF is ever sent.

#include <cstdint>
#include <string>

#include "chipops/ChipContext.h"
#include "chipops/EepromRead.h"
#include "chipops/Progress.h"

namespace orovorirur {

class EepromWriter {
 public:
  explicit EepromWriter(ChipContext& context) : c_(context), progress_(context.form) {}

  // Each handles addresses 0 to `count` (the byte past the image goes as 0xFF), or the blocks
  // holding them, and reports its own failure. The byte routines connect to the programmer
  // themselves; the block routine expects programming mode. All three leave programming mode.
  bool WriteEepromBytes(std::int32_t count);
  bool WriteEepromBlocks(std::int32_t count);
  bool VerifyEepromBytes(std::int32_t count);

  // "Write Data (Eeprom)": byte path, then verify.
  Outcome WriteEeprom1Click();
  // The fuse group's button: the block path when the programmer has it, else the byte path;
  // either way followed by the byte-by-byte verify of what was written.
  Outcome BitBtn1Click();
  // "Verify Program Eeprom": the whole EEPROM against the image, 0xFF past it.
  Outcome VerifuProgramEeprom1Click();

 private:
  // The refusal of an empty image (when `refuseEmpty`) or one larger than the EEPROM, shown as
  // `message` with the reason as the outcome's detail; success when the image can be used.
  Outcome CheckImageFits(const char* message, bool refuseEmpty);
  // The outcome of a write that failed, saying what the EEPROM now holds.
  Outcome WriteFailure() const;
  // After a failed routine: enables the windows, leaves programming mode, closes the progress
  // window and shows `message`.
  void ReportFailure(const char* message);
  // The end of both write routines: leaves programming mode, and reports a failure of either.
  bool EndWrite(bool ok);
  // Opens the port and enters programming mode; when that fails, notes why and reports `message`.
  bool ConnectOrReport(const char* message);
  // The byte path: write, then verify (also after a failed write, unless a stop was asked for).
  Outcome WriteAndVerifyBytes(std::int32_t count);

  ChipContext& c_;
  Progress progress_;
  // Bytes from address 0 that the last write sent and saw acknowledged.
  int acknowledged_end_ = 0;
  // Bytes from address 0 that the last write meant to send.
  int write_end_ = 0;
};

}  // namespace orovorirur
