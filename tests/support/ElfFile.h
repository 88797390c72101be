#pragma once
// Small 32-bit ELF files made field by field, for the ELF reader's tests: a header, a program
// header table, each segment's bytes, and one (empty) section header last, as a linker writes it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orovorirur::testing {

struct ElfSegmentLayout {
  std::uint32_t loadAddress = 0;  // p_paddr
  std::string bytes;
  std::uint32_t type = 1;                 // PT_LOAD
  std::optional<std::uint32_t> offset;    // p_offset; by default where the bytes are put
  std::optional<std::uint32_t> fileSize;  // p_filesz; by default the bytes' count
};

// A loadable segment of `bytes` at `loadAddress`.
inline ElfSegmentLayout Load(std::uint32_t loadAddress, std::string bytes) {
  ElfSegmentLayout segment;
  segment.loadAddress = loadAddress;
  segment.bytes = std::move(bytes);
  return segment;
}

struct ElfLayout {
  unsigned char elfClass = 1;  // ELFCLASS32
  unsigned char data = 1;      // little-endian
  std::uint16_t machine = 83;  // EM_AVR
  std::uint32_t flags = 4;     // avr4
  std::uint16_t programHeaderSize = 32;
  std::vector<ElfSegmentLayout> segments;
};

inline ElfLayout WithSegments(std::vector<ElfSegmentLayout> segments) {
  ElfLayout layout;
  layout.segments = std::move(segments);
  return layout;
}

inline void PutLe(std::string& file, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

inline std::string ElfFile(const ElfLayout& layout) {
  constexpr std::size_t kHeader = 52;
  constexpr std::size_t kSectionHeader = 40;
  const std::size_t table = kHeader;
  std::size_t dataAt = table + layout.programHeaderSize * layout.segments.size();
  std::string file(dataAt, '\0');
  file.replace(0, 4,
               "\x7F"
               "ELF");
  file[4] = static_cast<char>(layout.elfClass);
  file[5] = static_cast<char>(layout.data);
  file[6] = 1;
  PutLe(file, 16, 2, 2);  // ET_EXEC
  PutLe(file, 18, layout.machine, 2);
  PutLe(file, 20, 1, 4);
  PutLe(file, 28, layout.segments.empty() ? 0 : static_cast<std::uint32_t>(table), 4);
  PutLe(file, 36, layout.flags, 4);
  PutLe(file, 40, kHeader, 2);
  PutLe(file, 42, layout.programHeaderSize, 2);
  PutLe(file, 44, static_cast<std::uint32_t>(layout.segments.size()), 2);
  PutLe(file, 46, kSectionHeader, 2);
  for (std::size_t i = 0; i < layout.segments.size(); ++i) {
    const ElfSegmentLayout& segment = layout.segments[i];
    const std::size_t at = table + layout.programHeaderSize * i;
    PutLe(file, at, segment.type, 4);
    PutLe(file, at + 4, segment.offset.value_or(static_cast<std::uint32_t>(file.size())), 4);
    PutLe(file, at + 8, segment.loadAddress, 4);
    PutLe(file, at + 12, segment.loadAddress, 4);
    const auto size = static_cast<std::uint32_t>(segment.bytes.size());
    PutLe(file, at + 16, segment.fileSize.value_or(size), 4);
    PutLe(file, at + 20, size, 4);
    file += segment.bytes;
  }
  PutLe(file, 32, static_cast<std::uint32_t>(file.size()), 4);  // e_shoff
  PutLe(file, 48, 1, 2);                                        // e_shnum
  file.append(kSectionHeader, '\0');
  return file;
}

}  // namespace orovorirur::testing

namespace orovorirur::testing {

// A file of these segments with the header of an avr-gcc program for the ATmega8.
inline std::string ElfFile(std::vector<ElfSegmentLayout> segments) {
  return ElfFile(WithSegments(std::move(segments)));
}

}  // namespace orovorirur::testing
