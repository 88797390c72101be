#pragma once
// One line of an Intel HEX file, checked on its own: framing, length, hex digits and checksum.
// Whether its address width and type fit the file is the loader's business.
//
// Layout (after blanks and control characters are trimmed from both ends):
//   ':'  count (1 byte)  address (w bytes, big-endian)  type (1 byte)  data (count bytes)  checksum
// The width w is whatever the line's length gives for its count: 2 in standard files, 1 to 8
// accepted. The checksum makes the 8-bit sum of all bytes after the colon zero.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orovorirur {

inline constexpr std::uint8_t kDataRecord = 0x00;
inline constexpr std::uint8_t kEndOfFileRecord = 0x01;
inline constexpr std::uint8_t kExtendedSegmentAddressRecord = 0x02;  // base = value * 16
inline constexpr std::uint8_t kStartSegmentAddressRecord = 0x03;
inline constexpr std::uint8_t kExtendedLinearAddressRecord = 0x04;  // base = value * 65536
inline constexpr std::uint8_t kStartLinearAddressRecord = 0x05;

struct HexRecord {
  std::uint8_t addressWidth = 0;
  std::uint8_t count = 0;
  std::uint64_t address = 0;
  std::uint8_t type = 0;
  // Where the first data digit is in the untrimmed line (0-based).
  std::size_t dataColumn = 0;
};

// Nothing when the line is not a well-formed record; then `why`, when given, says what is wrong
// ("checksum is 0x1F, expected 0x1E").
std::optional<HexRecord> ParseHexRecord(std::string_view line, std::string* why = nullptr);

// The 8-bit sum of the byte pairs after the leading colon (characters 2-3, 4-5, ... counted from
// 1). Meant for lines already known to be hex there: a pair with another character counts 0 and a
// lone last digit is left out.
std::uint8_t SumOfRecordBytes(std::string_view line);

// The line without characters of code 0x20 or below at either end.
std::string_view TrimControlsAndBlanks(std::string_view line);

}  // namespace orovorirur
