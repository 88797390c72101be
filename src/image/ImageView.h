#pragma once
// The buffer views: the flash view (TForm2) and the EEPROM view (TForm6), each a window with a
// list of hex dump lines of the image.

#include <cstdint>
#include <string>

#include "image/CH_Hex.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

namespace orovorirur {

// What the views hold when the main window is created: the flash view "EditHex" with one empty
// line, the EEPROM view "Eeprom" with none.
void InitFlashView(ListWindow& view);
void InitEepromView(ListWindow& view);

// "Edit" menu: shows a view modally; its contents stay as they are.
void ShowImageView(Dialogs& dialogs, ListWindow& view);

// Replaces the list with the dump lines of the image's first `byteCount` bytes (a multiple of
// 16); bytes beyond the data show as FF.
void ListImage(const TCH_Hex& image, std::int32_t byteCount, ListBox& list);

// "EditHex File format: Hex16" for a valid Intel HEX image, "EditHex File format: Bin" for raw
// bytes, "EditHex File format: ELF" for an ELF file's memory, "EditHex File format: Undefined
// format" else.
std::string ImageCaption(const TCH_Hex& image);

}  // namespace orovorirur
