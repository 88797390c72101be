#pragma once
// The save items of the flash and EEPROM reads: Intel HEX for an Intel HEX name, raw bytes
// otherwise.

#include "image/SaveFileAs.h"

namespace orovorirur {

inline constexpr const char* kFlashReadFilter = "intel16(*.hex)|*.hex|bin(*.bin)|*.bin";
inline constexpr const char* kNothingReadYet =
    "Nothing to save: read the flash first (Command > Read Program (Flash)).";
inline constexpr ReadKind kFlashRead{kFlashReadFilter, kNothingReadYet};

inline constexpr const char* kEepromReadFilter =
    "eep(*.eep)|*.eep|intel16(*.hex)|*.hex|bin(*.bin)|*.bin";
inline constexpr const char* kNoEepromReadYet =
    "Nothing to save: read the EEPROM first (Command > Read Data (Eeprom)).";
inline constexpr ReadKind kEepromRead{kEepromReadFilter, kNoEepromReadYet};

}  // namespace orovorirur
