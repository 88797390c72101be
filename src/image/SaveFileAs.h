#pragma once
// "Save File As": writes the serial EEPROM buffer to a file, raw, one file byte per buffer byte.

#include <optional>
#include <string>
#include <system_error>

#include "image/SerialEepromBuffer.h"
#include "ui/Dialogs.h"
#include "ui/Outcome.h"

namespace orovorirur {

inline constexpr const char* kSaveFileFilter = "Hex(*.hex)|*.hex|bin(*.bin)|*.bin";

// Asks for a file name, and before replacing an existing file whether to. Whatever the extension,
// the bytes are written as they are. A failure goes to the error handler and leaves any existing
// file as it was; success is silent.
Outcome SaveFileAs(Dialogs& dialogs, const SerialEepromBuffer& buffer);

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
