#pragma once
// Saving the bytes of a chip read to a file the user names: Intel HEX for an Intel HEX name
// (.hex, .eep, .ihex, .ihx, any case), raw bytes for any other, so what is saved can be opened
// again. "Save File As" saves the last 24Cxx read; the flash and EEPROM reads have save items of
// their own.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "image/SerialEepromBuffer.h"
#include "ui/Dialogs.h"
#include "ui/Outcome.h"

namespace orovorirur {

// What differs between the save items.
struct ReadKind {
  const char* filter;          // the save dialog's filter; its first entry is preselected
  const char* nothingReadYet;  // shown, before any dialog, when there is nothing to save
};

inline constexpr const char* kSaveFileFilter = "Hex(*.hex)|*.hex|bin(*.bin)|*.bin";
inline constexpr const char* kNoSerialEepromReadYet =
    "Nothing to save: read the 24Cxx first (Command > ReadAll).";
inline constexpr ReadKind kSerialEepromRead{kSaveFileFilter, kNoSerialEepromReadYet};

// Asks for a name, and before replacing an existing file whether to; the format follows the
// final name. Nothing read yet is refused before the dialog, so no file is touched. A failure
// goes to the error handler and leaves any existing file as it was; success is silent.
Outcome SaveReadAs(Dialogs& dialogs, const std::vector<std::uint8_t>& bytes, const ReadKind& kind);

// "Save File As": the last 24Cxx read.
inline Outcome SaveFileAs(Dialogs& dialogs, const SerialEepromBuffer& buffer) {
  return SaveReadAs(dialogs, buffer, kSerialEepromRead);
}

// Writes `bytes` to `path` in the format its name asks for, safely (an existing file survives any
// failure).
std::error_code SaveReadBytes(const std::filesystem::path& path,
                              const std::vector<std::uint8_t>& bytes);

// Runs the save dialog with `filter` on its first entry and, when the chosen file exists, asks
// whether to replace it. The name, or nothing when the user cancelled or said No.
std::optional<std::string> ChooseFileToSave(Dialogs& dialogs, const std::string& filter);

// "Cannot create file "<path>". <reason>": the text the error handler shows.
std::string CannotCreateText(const std::string& path, const std::error_code& error);

// Shows a failed save on the error handler and returns its outcome.
Outcome SaveFailed(Dialogs& dialogs, const std::string& path, const std::error_code& error);
// The outcome of a save the user did not go through with (cancelled, or No to replacing).
Outcome SaveNotChosen();

}  // namespace orovorirur
