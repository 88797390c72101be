#pragma once
// Erasing the chip: on its own after a confirmation, and as the first step of every flash write.

#include "chipops/ChipContext.h"

namespace orovorirur {

class ChipEraser {
 public:
  explicit ChipEraser(ChipContext& context) : c_(context) {}
  // Sends the erase command; closes the port when it is not acknowledged.
  bool ChipErase();
  // The outcome of a ChipErase that was not acknowledged.
  static Outcome EraseFailure();
  // "Erase Chip".
  Outcome cbEraseClick();

 private:
  ChipContext& c_;
};

}  // namespace orovorirur
