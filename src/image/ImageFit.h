#pragma once
// Whether an image fits the memory it is meant for, in words a user can act on.

#include <cstdint>
#include <string>
#include <string_view>

#include "image/CH_Hex.h"
#include "ui/Outcome.h"

namespace orovorirur {

// Empty when the image's data lies within a memory of `size` bytes; else why not, for example
// "data at 0x2000..0x2007 lies past the 8 KB flash" (`memory` names it: "the 8 KB flash").
std::string DescribeOverflow(const TCH_Hex& image, std::int32_t size, std::string_view memory);

// Success when the image holds data and all of it lies within a memory of `size` bytes; else a
// file error that says why: `whenEmpty` for an empty image, DescribeOverflow for one too large.
Outcome CheckImageFits(const TCH_Hex& image, std::int32_t size, std::string_view memory,
                       std::string_view whenEmpty);

// "0x0A7F": an address as users of the program see them.
std::string HexAddress(std::uint32_t address);

}  // namespace orovorirur
