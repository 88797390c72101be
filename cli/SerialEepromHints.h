#pragma once
// What a 24Cxx read or write tells of the chip really in the socket, and the listing of a read
// for a quiet run (where the log, which lists it otherwise, is left out).

#include <optional>
#include <string>
#include <vector>

#include "image/CH_Hex.h"
#include "image/SerialEepromBuffer.h"
#include "ui/Outcome.h"

namespace orovorirur::cli {

// "the contents repeat every 256 bytes: is the chip a 24C02?" for a read of the chip at
// `chipIndex` (cbChip) that repeats a smaller chip's size; nothing otherwise.
std::optional<std::string> RepeatedContentsHint(const SerialEepromBuffer& bytes, int chipIndex);

// For a write whose verify found another byte at 0x0000 than `image` holds there, when a
// smaller chip would hold that byte after the write wrapped around it: "... is the chip a
// 24C02?"; nothing otherwise.
std::optional<std::string> WrappedWriteHint(const Outcome& written, const TCH_Hex& image,
                                            int chipIndex);

// The read as the log lists it, 16 bytes a line.
std::vector<std::string> SerialEepromListing(const SerialEepromBuffer& bytes);

}  // namespace orovorirur::cli
