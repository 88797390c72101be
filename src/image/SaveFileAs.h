#pragma once
// "Save File As": writes the serial EEPROM buffer to a file, raw, one file byte per buffer byte.

#include <string>
#include <system_error>

#include "image/SerialEepromBuffer.h"
#include "ui/Dialogs.h"

namespace orovorirur {

inline constexpr const char* kSaveFileFilter = "Hex(*.hex)|*.hex|bin(*.bin)|*.bin";

// Asks for a file name, and before replacing an existing file whether to. Whatever the extension,
// the bytes are written as they are. A failure goes to the error handler and leaves any existing
// file as it was; success is silent.
void SaveFileAs(Dialogs& dialogs, const SerialEepromBuffer& buffer);

// "Cannot create file "<path>". <reason>": the text the error handler shows.
std::string CannotCreateText(const std::string& path, const std::error_code& error);

}  // namespace orovorirur
