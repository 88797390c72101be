#pragma once
// Reading the whole flash into the flash view's listing, word by word or 256 bytes at a time.

#include "chipops/ChipContext.h"
#include "chipops/Progress.h"

namespace orovorirur {

class FlashReader {
 public:
  explicit FlashReader(ChipContext& context) : c_(context), progress_(context.form) {}

  // Both expect programming mode and the windows disabled by the caller; both re-enable them and
  // close the progress window. True when every transaction succeeded.
  bool ReadFlashWords(int lastWord);
  bool ReadFlashBlocks(int lastWord);
  // "Read Program (Flash)".
  Outcome ReadFlash1Click();

 private:
  void BeginListing(int gaugeMaximum);
  bool SendAddress(int wordAddress);

  ChipContext& c_;
  Progress progress_;
};

}  // namespace orovorirur
