// Feeds arbitrary bytes to the ELF reader, as the flash and as the EEPROM of an image. Every
// outcome must be a refusal that leaves an empty image and says why, or an image that holds
// exactly the ELF file's segments for that memory, within the ATmega8's memories.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "image/AvrElf.h"
#include "image/CH_Hex.h"

namespace {

using orovorirur::AvrElfImage;
using orovorirur::ElfMemory;
using orovorirur::ImagePiece;
using orovorirur::TCH_Hex;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "elf_loader_fuzz: %s\n", what);
  std::abort();
}

void CheckMemory(const TCH_Hex& image, const std::vector<ImagePiece>& pieces, std::uint32_t size) {
  Require(image.DataCount >= 0 && static_cast<std::uint32_t>(image.DataCount) <= size,
          "data past the memory");
  Require(static_cast<std::size_t>(image.DataCount) == image.Data.size(), "DataCount != size");
  std::int32_t held = 0;
  std::uint32_t previousEnd = 0;
  for (const ImagePiece& piece : pieces) {
    Require(!piece.bytes.empty(), "an empty piece");
    Require(piece.address >= previousEnd, "pieces overlap or are out of order");
    previousEnd = piece.address + static_cast<std::uint32_t>(piece.bytes.size());
    for (std::size_t k = 0; k < piece.bytes.size(); ++k) {
      const auto address = static_cast<std::int32_t>(piece.address + k);
      Require(image.Holds(address), "a piece's byte is not held");
      Require(image.ByteAt(address + 1) == piece.bytes[k], "a piece's byte differs");
    }
    held += static_cast<std::int32_t>(piece.bytes.size());
  }
  Require(image.HeldCount(TCH_Hex::kMaxDataCount) == held, "held count differs from the pieces");
  Require(image.ByteAt(image.DataCount + 1) == 0xFF, "beyond the data is not FF");
}

void CheckLoad(std::string_view file, ElfMemory memory) {
  TCH_Hex image;
  if (!image.LoadFromElf(file, memory)) {
    Require(image.Elf() == nullptr && !image.Valid(), "a refused file left an image");
    Require(image.DataCount == 0 && image.Data.empty(), "a refused file left data");
    Require(!image.LoadError().empty(), "a refused file without a reason");
    return;
  }
  Require(image.Valid() && image.Elf() != nullptr && image.LoadError().empty(),
          "a loaded file is not a valid ELF image");
  const AvrElfImage& elf = *image.Elf();
  if (memory == ElfMemory::kFlash) {
    CheckMemory(image, elf.flash, orovorirur::kElfFlashBytes);
  } else {
    CheckMemory(image, elf.eeprom, orovorirur::kElfEepromBytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  CheckLoad(file, ElfMemory::kFlash);
  CheckLoad(file, ElfMemory::kEeprom);
  std::string why;
  const bool read = orovorirur::ReadAvrElf(file, why).has_value();
  TCH_Hex image;
  Require(read == image.LoadFromElf(file, ElfMemory::kFlash), "the reader and the image disagree");
  return 0;
}
