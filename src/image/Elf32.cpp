#include "image/Elf32.h"

namespace orovorirur {

namespace {

constexpr std::size_t kHeaderBytes = 52;
constexpr std::size_t kProgramHeaderBytes = 32;
constexpr unsigned char kClass32 = 1;
constexpr unsigned char kLittleEndian = 1;
constexpr std::uint32_t kLoadSegment = 1;  // PT_LOAD

std::uint16_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(bytes, at)) |
         static_cast<std::uint32_t>(Le16(bytes, at + 2)) << 16;
}

// Whether `size` bytes from `offset` lie within a file of `fileSize` bytes; 64-bit sums of 32-bit
// fields cannot wrap.
bool Within(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
  return offset <= fileSize && size <= fileSize - offset;
}

std::optional<Elf32Program> Refuse(std::string& why, std::string reason) {
  why = std::move(reason);
  return std::nullopt;
}

}  // namespace

bool HasElfMagic(std::string_view file) {
  return file.substr(0, kElfMagic.size()) == kElfMagic;
}

std::optional<Elf32Program> ReadElf32(std::string_view file, std::string& why) {
  if (!HasElfMagic(file)) return Refuse(why, "it does not start as an ELF file does");
  if (file.size() < kHeaderBytes) {
    return Refuse(why, "its ELF header is cut short (" + std::to_string(file.size()) + " of " +
                           std::to_string(kHeaderBytes) + " bytes): the file is truncated");
  }
  const auto elfClass = static_cast<unsigned char>(file[4]);
  if (elfClass != kClass32) {
    return Refuse(why, elfClass == 2 ? "it is a 64-bit ELF file; AVR programs are 32-bit ELF"
                                     : "its ELF class " + std::to_string(elfClass) +
                                           " is neither 32- nor 64-bit");
  }
  if (static_cast<unsigned char>(file[5]) != kLittleEndian) {
    return Refuse(why, "it is a big-endian ELF file; AVR programs are little-endian");
  }
  Elf32Program program;
  program.machine = Le16(file, 18);
  program.flags = Le32(file, 36);
  const std::uint32_t tableOffset = Le32(file, 28);
  const std::uint16_t entrySize = Le16(file, 42);
  const std::uint16_t entries = Le16(file, 44);
  // The linker writes the section header table last: a file cut anywhere loses it.
  const std::uint32_t sectionTableOffset = Le32(file, 32);
  const std::uint64_t sectionTableBytes = std::uint64_t{Le16(file, 46)} * Le16(file, 48);
  if (!Within(sectionTableOffset, sectionTableBytes, file.size())) {
    return Refuse(why,
                  "its section header table lies beyond the file's end: the file is truncated");
  }
  if (entries == 0) return program;
  if (entrySize < kProgramHeaderBytes) {
    return Refuse(why, "its program headers have " + std::to_string(entrySize) + " bytes, not " +
                           std::to_string(kProgramHeaderBytes));
  }
  if (!Within(tableOffset, std::uint64_t{entrySize} * entries, file.size())) {
    return Refuse(why,
                  "its program header table lies beyond the file's end: the file is truncated");
  }
  for (std::uint16_t i = 0; i < entries; ++i) {
    const std::size_t at = tableOffset + std::size_t{entrySize} * i;
    if (Le32(file, at) != kLoadSegment) continue;
    const std::uint32_t offset = Le32(file, at + 4);
    const std::uint32_t loadAddress = Le32(file, at + 12);
    const std::uint32_t fileSize = Le32(file, at + 16);
    if (fileSize == 0) continue;
    if (!Within(offset, fileSize, file.size())) {
      return Refuse(why, "segment " + std::to_string(i) +
                             "'s bytes lie beyond the file's end: "
                             "the file is truncated");
    }
    program.segments.push_back({loadAddress, file.substr(offset, fileSize)});
  }
  return program;
}

}  // namespace orovorirur
