#pragma once
// Saving the bytes of the last flash or EEPROM read: Intel HEX for a ".hex" or ".eep" name, raw
// bytes otherwise.

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ui/Dialogs.h"
#include "ui/Outcome.h"

namespace orovorirur {

// What differs between the memories' save commands.
struct ChipReadKind {
  const char* filter;          // the save dialog's filter; its first entry is preselected
  const char* nothingReadYet;  // shown when there is nothing to save
};

inline constexpr const char* kFlashReadFilter = "intel16(*.hex)|*.hex|bin(*.bin)|*.bin";
inline constexpr const char* kNothingReadYet =
    "Nothing to save: read the flash first (Command > Read Program (Flash)).";
inline constexpr ChipReadKind kFlashRead{kFlashReadFilter, kNothingReadYet};

inline constexpr const char* kEepromReadFilter =
    "eep(*.eep)|*.eep|intel16(*.hex)|*.hex|bin(*.bin)|*.bin";
inline constexpr const char* kNoEepromReadYet =
    "Nothing to save: read the EEPROM first (Command > Read Data (Eeprom)).";
inline constexpr ChipReadKind kEepromRead{kEepromReadFilter, kNoEepromReadYet};

// Writes safely (an existing file survives any failure).
std::error_code SaveReadBytes(const std::filesystem::path& path,
                              const std::vector<std::uint8_t>& bytes);

// "Save Flash Read As", "Save EEPROM Read As": asks for a name, and before replacing an existing
// file whether to.
Outcome SaveChipReadAs(Dialogs& dialogs, const std::vector<std::uint8_t>& bytes,
                       const ChipReadKind& kind);

}  // namespace orovorirur
