#pragma once
// Writing EepromImage into the chip's EEPROM and comparing it: the byte path (an "A"/"D" pair
// per byte), the block path (128 bytes per "B" command) and the byte-by-byte verify. Image byte
// i belongs to EEPROM address i - 1. Only the addresses the file gives bytes for are written and
// compared: an EEPROM often keeps calibration values or serial numbers beside a program's data,
// and a file that does not mention them must leave them alone. No address past 0x1FF is ever
// sent.

#include <cstdint>
#include <string>
#include <vector>

#include "chipops/ChipContext.h"
#include "chipops/EepromRead.h"
#include "chipops/Progress.h"

namespace orovorirur {

class EepromWriter {
 public:
  explicit EepromWriter(ChipContext& context) : c_(context), progress_(context.form) {}

  // Each handles the image's addresses from 0 to `count`, and reports its own failure. The block
  // routine sends a 128-byte block where the image gives all of its bytes and writes the others
  // one by one. The byte routines connect to the programmer themselves; the block routine
  // expects programming mode. All three leave programming mode.
  bool WriteEepromBytes(std::int32_t count);
  bool WriteEepromBlocks(std::int32_t count);
  bool VerifyEepromBytes(std::int32_t count);

  // "Write Data (Eeprom)": byte path, then verify.
  Outcome WriteEeprom1Click();
  // The fuse group's button: the block path when the programmer has it, else the byte path;
  // either way followed by the byte-by-byte verify of what was written.
  Outcome BitBtn1Click();
  // "Verify Program Eeprom": the EEPROM against the image, at the addresses the file gives.
  Outcome VerifuProgramEeprom1Click();

  // How many EEPROM bytes the image gives, which a write sends and a verify compares.
  std::int32_t BytesOfImage() const;
  // "342 bytes of EEPROM at the file's addresses".
  std::string FileBytesText() const;

 private:
  // The refusal of an empty image or one larger than the EEPROM, shown as `message` with the
  // reason as the outcome's detail; success when the image can be used.
  Outcome CheckImageFits(const char* message);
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
  // "A" hi lo, then "D" with the image's byte: one address written on its own. False (and noted)
  // when either is not acknowledged.
  bool WriteByteAt(int address);
  // The image's addresses from 0 to `count` that a transfer handles, never past 0x1FF.
  std::vector<int> AddressesUpTo(std::int32_t count) const;
  // Notes an address the programmer acknowledged.
  void Acknowledged(int address);

  ChipContext& c_;
  Progress progress_;
  // What the last write got through: how many bytes were acknowledged, the last of them.
  int acknowledged_count_ = 0;
  int last_acknowledged_ = -1;
};

}  // namespace orovorirur
