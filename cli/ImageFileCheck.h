#pragma once
// Whether a file named on the command line holds an image for a memory, found out before the
// programmer is touched: write-all chooses its EEPROM file only after the chip is erased and its
// flash written, too late to find the file missing or broken.

#include <cstdint>
#include <string>

#include "image/CH_Hex.h"
#include "ui/Outcome.h"

namespace orovorirur::cli {

// Success when `path` is an image file (Intel HEX, raw bytes named .bin, or ELF) with data that
// fits a memory of `size` bytes (`memory` names it: "the 8 KB flash"); else a file error that says
// why. An ELF file is read for `elfMemory`, and refused for whatever part of it does not fit the
// chip. The image read is left in `loaded` when given.
Outcome CheckImageFile(const std::string& path, std::int32_t size, const std::string& memory,
                       TCH_Hex* loaded = nullptr, ElfMemory elfMemory = ElfMemory::kFlash);

}  // namespace orovorirur::cli
