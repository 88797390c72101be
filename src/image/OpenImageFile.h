#pragma once
// "Open Program (Flash) File" and "Open Program (Eeprom) File": read an Intel HEX, raw or ELF
// file into the image and list it in a buffer view.

#include <cstdint>
#include <string>
#include <string_view>

#include "image/CH_Hex.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Outcome.h"

namespace orovorirur {

inline constexpr const char* kImageFileFilter =
    "intel16(*.hex)|*.hex|eep(*.eep)|*.eep|bin(*.bin)|*.bin|ELF (*.elf)|*.elf";

// What differs between the two views.
struct ImageViewKind {
  int filterIndex;           // the open dialog's preselected entry
  std::int32_t listedBytes;  // how many of the image's bytes the view lists
  const char* memory;        // what the image is for, in the summary ("opened x.hex for the flash")
  ElfMemory elfMemory;       // what it takes of an ELF file
};
inline constexpr ImageViewKind kFlashViewKind{1, 8192, "the flash", ElfMemory::kFlash};
inline constexpr ImageViewKind kEepromViewKind{2, 512, "the EEPROM", ElfMemory::kEeprom};

// Whether a file that is not Intel HEX is taken as raw bytes: it is named .bin, or the user
// picked it with the "bin(*.bin)" entry showing.
bool ReadsAsRawBytes(const ChosenFile& file);

// Whether a file is read as ELF: it starts with the ELF magic, or is named .elf (so a broken one
// is refused as ELF, not as Intel HEX).
bool ReadsAsElf(const ChosenFile& file, std::string_view bytes);

// Loads `file` into `image`: an ELF file (ReadsAsElf) gives its `elfMemory`, anything else is read
// as Intel HEX whatever its extension; one that is not Intel HEX is taken as raw bytes from
// address 0 when ReadsAsRawBytes, else leaves an empty image. A file that cannot be read leaves
// the image as it was (`fileRead` false). The outcome is a file error whose detail says why when
// the file could not be read or holds no valid image.
struct ImageFileLoad {
  bool fileRead = true;
  Outcome outcome;
};
ImageFileLoad LoadImageFile(const ChosenFile& file, TCH_Hex& image,
                            ElfMemory elfMemory = ElfMemory::kFlash);

// Asks for a file and loads it as LoadImageFile does. A file that
// cannot be read goes to the error handler and changes nothing; else the view lists the image.
// Unless that error happened, the caption then tells the file format, also when the dialog was
// cancelled. A file that is not a valid image ends as a file error whose detail says why; a
// cancelled dialog as refused. `title` is the dialog's: which file is asked for.
Outcome OpenImageFile(Dialogs& dialogs, TCH_Hex& image, ListWindow& view, const ImageViewKind& kind,
                      const std::string& title);

inline Outcome OpenFlashFile(Dialogs& dialogs, TCH_Hex& image, ListWindow& flashView,
                             const std::string& title) {
  return OpenImageFile(dialogs, image, flashView, kFlashViewKind, title);
}
inline Outcome OpenEepromFile(Dialogs& dialogs, TCH_Hex& image, ListWindow& eepromView,
                              const std::string& title) {
  return OpenImageFile(dialogs, image, eepromView, kEepromViewKind, title);
}

}  // namespace orovorirur
