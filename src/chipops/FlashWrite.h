#pragma once
// Writing FlashImage into the chip's flash and verifying it, on the block path (64 bytes per
// "B" command, 256 per read-back) or the word path (a byte per "c"/"C", a page write per 32
// words, one "R" per word read back).

#include <cstdint>
#include <string>

#include "chipops/ChipContext.h"
#include "chipops/ChipErase.h"
#include "chipops/Progress.h"

namespace orovorirur {

class FlashWriter {
 public:
  explicit FlashWriter(ChipContext& context)
      : c_(context), progress_(context.form), eraser_(context) {}

  // The transfers expect programming mode and the windows disabled; they re-enable the windows
  // and close the progress window before returning.
  bool WriteFlashBlocks();
  bool WriteFlashWords();
  bool VerifyFlashBlocks(std::int32_t count);
  bool VerifyFlashWords(std::int32_t count);
  // Programs the page holding word high*256+low and checks the programmer's echo.
  bool WriteFlashPage(std::uint8_t low, std::uint8_t high);

  // "Write Program (Flash)": erase, write, verify.
  Outcome WriteFlash1Click();
  // "Verify Program Flash".
  Outcome VerifuProgramFlash1Click();

  // The refusal of an empty image or one that does not fit the flash ("Bufer Empty ..."), with
  // the reason; success when the image can be written or compared.
  Outcome CheckImageFits();
  // What the chip holds after a write that stopped: "the chip is erased and written up to ...".
  std::string WrittenSoFar() const;
  // "8192 bytes": what a write or a verify of the image handles.
  std::string ImageBytes() const;

 private:
  bool SendAddress(int wordAddress);
  bool SendByteAndAwaitAck(char command, std::uint8_t value);
  // Asks about a mismatch on the word path; true when the verify goes on.
  bool AskWordMismatch(int byteAddress, const std::string& expected, const std::string& read,
                       bool retryGoesOn);

  ChipContext& c_;
  Progress progress_;
  ChipEraser eraser_;
  // Bytes from address 0 that the last write programmed (whole pages acknowledged).
  int programmed_end_ = 0;
};

}  // namespace orovorirur
