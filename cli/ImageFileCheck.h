#pragma once
// Whether a file named on the command line holds an image for a memory, found out before the
// programmer is touched: write-all chooses its EEPROM file only after the chip is erased and its
// flash written, too late to find the file missing or broken.

#include <cstdint>
#include <string>

#include "ui/Outcome.h"

namespace orovorirur::cli {

// Success when `path` is an image file (Intel HEX, or raw bytes named .bin) with data that fits
// a memory of `size` bytes (`memory` names it: "the 8 KB flash"); else a file error that says why.
Outcome CheckImageFile(const std::string& path, std::int32_t size, const std::string& memory);

}  // namespace orovorirur::cli
