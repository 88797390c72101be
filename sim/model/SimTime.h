#pragma once
// Time as the simulated programmer sees it, and the durations it models: the serial line at
// 115200 8N1 and the ATmega8's and 24Cxx's programming times from their datasheets.

#include <chrono>
#include <cstdint>

namespace orovorirur::sim {

// Time since an origin the caller chooses (a loop's start, the program's start).
using SimTime = std::chrono::nanoseconds;

// One start bit, eight data bits, one stop bit at 115200 bit/s.
inline constexpr SimTime kByteTime{86806};

inline constexpr SimTime kFlashPageWriteTime = std::chrono::microseconds(4500);
inline constexpr SimTime kEepromByteWriteTime = std::chrono::microseconds(9000);
inline constexpr SimTime kChipEraseTime = std::chrono::microseconds(9000);
inline constexpr SimTime kFuseWriteTime = std::chrono::microseconds(4500);
inline constexpr SimTime kSerialEepromWriteTime = std::chrono::microseconds(5000);

// A reply byte and the moment it has fully reached the host.
struct TimedByte {
  SimTime due;
  std::uint8_t value;
  bool operator==(const TimedByte&) const = default;
};

}  // namespace orovorirur::sim
