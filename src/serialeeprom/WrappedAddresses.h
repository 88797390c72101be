#pragma once
// A 24Cxx smaller than the one chosen in cbChip still answers every address, wrapping each at
// its own size: a read then repeats the small chip's bytes, and a write leaves its last bytes at
// the start. Both point at the chip really in the socket.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orovorirur {

// The cbChip index of the smallest 24Cxx below `chipIndex` whose size `bytes` (a whole read of
// that chip) repeats with; nothing when they do not repeat, or are all one value (an erased chip
// repeats with any period).
std::optional<int> SmallerChipRepeated(std::span<const std::uint8_t> bytes, int chipIndex);

// After writing `written` (address 0 up) to the chip at `chipIndex` and reading `found` back at
// address 0 where `written` has another byte: the cbChip indexes of the smaller 24Cxx that would
// hold `found` there, their addresses having wrapped. Empty when no smaller chip explains it.
std::vector<int> SmallerChipsHolding(std::span<const std::uint8_t> written, std::uint8_t found,
                                     int chipIndex);

}  // namespace orovorirur
