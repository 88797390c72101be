#include "image/ImageView.h"

#include <array>

#include "image/HexDump.h"

namespace orovorirur {

void InitFlashView(ListWindow& view) {
  view.window.SetCaption("EditHex");
  view.ListBox1.Clear();
  view.ListBox1.Add("");
}

void InitEepromView(ListWindow& view) {
  view.window.SetCaption("Eeprom");
  view.ListBox1.Clear();
}

void ShowImageView(Dialogs& dialogs, ListWindow& view) {
  dialogs.ShowModal(view.window);
}

void ListImage(const TCH_Hex& image, std::int32_t byteCount, ListBox& list) {
  list.Clear();
  std::array<std::uint8_t, kDumpBytesPerLine> bytes{};
  for (std::int32_t first = 0; first + kDumpBytesPerLine <= byteCount; first += kDumpBytesPerLine) {
    for (std::int32_t k = 0; k < kDumpBytesPerLine; ++k) bytes[k] = image.ByteAt(first + k + 1);
    list.Add(HexDumpLine(static_cast<std::uint32_t>(first), bytes));
  }
}

std::string ImageCaption(const TCH_Hex& image) {
  if (image.IsBinary()) return "EditHex File format: Bin";
  if (image.Elf() != nullptr) return "EditHex File format: ELF";
  if (image.AddressWidth == 0) return "EditHex File format: Undefined format";
  return "EditHex File format: Hex" + std::to_string(image.AddressWidth * 8);
}

}  // namespace orovorirur
