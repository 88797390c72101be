// Feeds arbitrary files to TCH_Hex::LoadFromFile. Every outcome must be a consistent valid image or
// a completely empty one, and reading the same bytes as text must agree with reading the file.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "image/CH_Hex.h"
#include "image/HexText.h"
#include "image/TextLines.h"

namespace {

using orovorirur::TCH_Hex;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "hex_loader_fuzz: %s\n", what);
  std::abort();
}

// One in-memory file per fuzzing process, reached through its /proc path like any other file.
class ScratchFile {
 public:
  ScratchFile() : fd_(::memfd_create("hex_loader_fuzz", MFD_CLOEXEC)) {
    Require(fd_ >= 0, "memfd_create failed");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile() { ::close(fd_); }
  const std::string& Write(std::string_view contents) const {
    Require(::ftruncate(fd_, 0) == 0, "ftruncate failed");
    Require(
        ::pwrite(fd_, contents.data(), contents.size(), 0) == static_cast<ssize_t>(contents.size()),
        "pwrite failed");
    return path_;
  }

 private:
  int fd_;
  std::string path_;
};

void CheckEmpty(const TCH_Hex& image) {
  Require(image.DataCount == 0, "failed load left a DataCount");
  Require(image.Data.empty(), "failed load left data");
  Require(image.Lines().empty(), "failed load left lines");
  Require(image.ByteAt(1) == 0xFF && image.FileHexAt(1) == "00", "empty image reads data");
}

void CheckValid(const TCH_Hex& image, std::string_view text) {
  Require(image.AddressWidth >= 1 && image.AddressWidth <= 8, "address width out of range");
  Require(image.DataCount >= 0 && image.DataCount <= TCH_Hex::kMaxDataCount, "DataCount range");
  Require(static_cast<std::size_t>(image.DataCount) == image.Data.size(), "DataCount != size");
  Require(image.Lines() == orovorirur::SplitTextLines(text), "lines differ from the file");
  if (image.DataCount > 0) {
    Require(orovorirur::HexPairValue(image.FileHexAt(image.DataCount)) == image.Data.back(),
            "the image does not end with a record's byte");
  }
  // File text and bytes agree wherever a record holds the byte; gaps read FF and "00". The image
  // can be large, so check its ends.
  const auto check = [&](std::int32_t position) {
    const std::string file = image.FileHexAt(position);
    const auto value = orovorirur::HexPairValue(file);
    Require(value.has_value(), "FileHexAt is not two hex digits");
    Require(*value == image.ByteAt(position) || (file == "00" && image.ByteAt(position) == 0xFF),
            "FileHexAt disagrees with ByteAt");
    Require(image.HexAt(position) == orovorirur::HexByte(image.ByteAt(position)), "HexAt");
  };
  for (std::int32_t p = 1; p <= image.DataCount && p <= 4096; ++p) check(p);
  for (std::int32_t p = std::max(4097, image.DataCount - 256); p <= image.DataCount; ++p) check(p);
  Require(image.ByteAt(image.DataCount + 1) == 0xFF, "beyond the data is not FF");
  Require(image.FileHexAt(image.DataCount + 1) == "00", "beyond the file is not 00");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFile scratch;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  TCH_Hex image;
  Require(!image.LoadFromFile(scratch.Write(text)), "the scratch file could not be read");
  if (image.AddressWidth == 0) {
    CheckEmpty(image);
    Require(!image.LoadError().empty(), "a refused file without a reason");
  } else {
    CheckValid(image, text);
    Require(image.LoadError().empty(), "a loaded file with a reason for refusing it");
  }

  TCH_Hex fromText;
  const bool valid = fromText.LoadFromText(text);
  Require(valid == (image.AddressWidth != 0), "text and file loads disagree on validity");
  Require(fromText.Data == image.Data && fromText.AddressWidth == image.AddressWidth,
          "text and file loads disagree on the image");
  return 0;
}
