#pragma once
// Saving the bytes of the last flash read: Intel HEX for a ".hex" name, raw bytes otherwise.

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ui/Dialogs.h"
#include "ui/Outcome.h"

namespace orovorirur {

inline constexpr const char* kFlashReadFilter = "intel16(*.hex)|*.hex|bin(*.bin)|*.bin";
inline constexpr const char* kNothingReadYet =
    "Nothing to save: read the flash first (Command > Read Program (Flash)).";

// Writes safely (an existing file survives any failure).
std::error_code SaveFlashBytes(const std::filesystem::path& path,
                               const std::vector<std::uint8_t>& bytes);

// "Save Flash Read As": asks for a name, and before replacing an existing file whether to.
Outcome SaveFlashReadAs(Dialogs& dialogs, const std::vector<std::uint8_t>& bytes);

}  // namespace orovorirur
