#pragma once
// The loadable contents of a 32-bit little-endian ELF file: its header and program headers only,
// each field checked against the file's size, so a truncated or hostile file is refused with a
// reason instead of read out of bounds. Sections, symbols and relocations play no part: the
// program headers say which bytes go where, as a programmer needs. A reader of our own rather
// than libelf: the Windows build is a static cross build that has no libelf, and these two
// tables are small enough to check field by field (fuzz/elf_loader_fuzz.cpp).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orovorirur {

// Files of other kinds start otherwise.
inline constexpr std::string_view kElfMagic{
    "\x7F"
    "ELF",
    4};
bool HasElfMagic(std::string_view file);

// One loadable segment's bytes in the file and where they are loaded: the physical (load)
// address, which is where avr-objcopy puts them too (so .data's initial values follow .text).
// Segments that hold no file bytes (.bss) are left out.
struct ElfLoadSegment {
  std::uint32_t loadAddress = 0;
  std::string_view bytes;  // within the file read
};

struct Elf32Program {
  std::uint16_t machine = 0;  // e_machine
  std::uint32_t flags = 0;    // e_flags
  std::vector<ElfLoadSegment> segments;
};

// Reads the header and the loadable segments of `file`. Nothing, with `why` set, when the file is
// not ELF, not 32-bit or not little-endian, or when the header, the program or section header
// table or a segment's bytes lie (partly) beyond the file's end (the section headers are not read,
// but a linker writes them last, so a file cut short anywhere is found out).
std::optional<Elf32Program> ReadElf32(std::string_view file, std::string& why);

}  // namespace orovorirur
