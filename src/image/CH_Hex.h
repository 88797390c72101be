#pragma once
// A memory image read from an Intel HEX file, kept both as the file's lines and as data bytes.
//
// Data records are placed at their addresses: the byte at address a is image position a + 1
// (positions count from 1). Gaps between records read 0xFF, DataCount is the end of the highest
// record, records may come in any order, and records that overlap fail the load. Addresses are
// the address field's bytes, big-endian, whatever the file's address width, plus the base that
// extended segment (02) and linear (04) address records set; start address records (03, 05) are
// ignored. Blank lines are skipped, and the file must end with its end-of-file record, so a
// truncated file never loads. An image may also hold a raw file's bytes, or one memory of an
// avr-gcc ELF file (the flash or the EEPROM, at the addresses the file gives). An image is valid
// when AddressWidth is not 0 or it holds a raw file's or an ELF file's bytes (Valid()); a load
// that fails leaves it empty, so nothing stale or partial can be written to a chip afterwards,
// and says why.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "image/AvrElf.h"

namespace orovorirur {

// Which of an ELF file's memories an image takes.
enum class ElfMemory { kFlash, kEeprom };

class TCH_Hex {
 public:
  // The largest image a file may describe; a record ending beyond it fails the load. Far above
  // any supported chip, low enough that a hostile address cannot exhaust memory.
  static constexpr std::int32_t kMaxDataCount = 1 << 20;

  // Bytes in the address field of every record: 2 for standard files, 0 when no valid file is
  // loaded.
  std::uint8_t AddressWidth = 0;
  // Equals Data.size().
  std::int32_t DataCount = 0;
  std::vector<std::uint8_t> Data;

  // Reads and parses the file. Only a file that cannot be opened or read gives an error (the
  // image then stays as it was); a file that is not a valid image empties the image.
  std::error_code LoadFromFile(const std::filesystem::path& path);
  // Parses a file's contents; true when they form a valid image, else the image is emptied.
  bool LoadFromText(std::string_view text);
  // Takes a raw file's bytes as they are, the first at address 0 (a chip dump such as "Save File
  // As" writes). False, with the image emptied, when there are more than kMaxDataCount.
  bool LoadFromBytes(std::string_view bytes);
  // The image holds a raw file's bytes rather than an Intel HEX file's records; AddressWidth is
  // then 0, as there are no records.
  bool IsBinary() const { return binary_; }
  // Reads an avr-gcc ELF file for the ATmega8 (ReadAvrElf) and takes `memory`'s bytes from it;
  // the whole file is kept for Elf(). False, with the image emptied and LoadError saying why, when
  // ReadAvrElf refuses the file: any part of it, not only `memory`'s.
  bool LoadFromElf(std::string_view file, ElfMemory memory);
  // Takes `memory`'s bytes of an ELF file already read (the EEPROM of the file the flash came
  // from); valid also when that memory holds none.
  void LoadFromElf(const AvrElfImage& elf, ElfMemory memory);
  // The ELF file the image holds a memory of, with its other memories and configuration bytes;
  // null when the image was not read from an ELF file.
  const AvrElfImage* Elf() const { return elf_ ? &*elf_ : nullptr; }
  bool Valid() const { return AddressWidth != 0 || binary_ || elf_; }
  // Why the last load found no valid image ("line 31: checksum is 0x1F, expected 0x1E"); empty
  // after a successful one.
  const std::string& LoadError() const { return load_error_; }

  // The file's lines exactly as read, all of them (also any after the end record).
  const std::vector<std::string>& Lines() const { return lines_; }

  // The byte at a 1-based position; 0xFF outside the data.
  std::uint8_t ByteAt(std::int32_t position) const;
  // ByteAt as two upper-case hex digits.
  std::string HexAt(std::int32_t position) const;
  // The two digits that stand for the byte at a 1-based position in the file, as written; "00"
  // when no record holds that position. For a raw or ELF image, HexAt where it holds a byte.
  std::string FileHexAt(std::int32_t index) const;

  // Whether the file gives a byte for the 0-based `address`: a data record's byte of an Intel
  // HEX file, or any byte of a raw file. Gaps between records read 0xFF but are not held.
  bool Holds(std::int32_t address) const;
  // How many addresses below `limit` the file gives bytes for.
  std::int32_t HeldCount(std::int32_t limit) const;

  // The first and last address of the first stretch of record data at or beyond `limit` (a
  // 0-based byte address), or nothing when every record ends below it.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> DataBeyond(std::int32_t limit) const;

  // The 8-bit sum of the byte pairs after a record line's colon: 0 for a record whose checksum
  // is right.
  static std::uint8_t CollectRecord(std::string_view line);

 private:
  // Where the bytes of one data record sit in the image and in the file's lines.
  struct RecordSpan {
    std::int32_t start;  // 0-based image index of the first byte
    std::int32_t length;
    std::size_t line;
    std::size_t dataColumn;
  };

  bool Parse();
  // The record span holding the 0-based `address`, or null.
  const RecordSpan* SpanHolding(std::int32_t address) const;
  // Notes why the load fails and returns false.
  bool Refuse(std::string reason);
  void Clear();

  std::vector<std::string> lines_;
  std::string load_error_;
  std::vector<RecordSpan> spans_;  // sorted by start, never overlapping
  bool binary_ = false;
  std::optional<AvrElfImage> elf_;
};

}  // namespace orovorirur
