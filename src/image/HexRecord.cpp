#include "image/HexRecord.h"

#include "image/HexText.h"

namespace orovorirur {
namespace {

bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

// Every character after the colon belongs to a complete pair of hex digits.
bool AllPairsHex(std::string_view record) {
  const std::string_view body = record.substr(1);
  if (body.size() % 2 != 0) return false;
  for (const char c : body) {
    if (!HexDigitValue(c)) return false;
  }
  return true;
}

std::uint8_t ByteAtColumn(std::string_view record, std::size_t column) {
  return HexPairValue(record.substr(column, 2)).value_or(0);
}

}  // namespace

std::string_view TrimControlsAndBlanks(std::string_view line) {
  while (!line.empty() && IsBlankOrControl(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlankOrControl(line.back())) line.remove_suffix(1);
  return line;
}

std::uint8_t SumOfRecordBytes(std::string_view line) {
  unsigned sum = 0;
  for (std::size_t column = 1; column + 1 < line.size(); column += 2) {
    sum += ByteAtColumn(line, column);
  }
  return static_cast<std::uint8_t>(sum);
}

std::optional<HexRecord> ParseHexRecord(std::string_view line) {
  const std::string_view record = TrimControlsAndBlanks(line);
  if (record.empty() || record.front() != ':') return std::nullopt;
  const auto count = HexPairValue(record.substr(1, 2));
  if (!count) return std::nullopt;

  // Colon, count, type and checksum take 7 characters and the data 2 per byte; the rest is the
  // address, 2 per byte (the division drops the colon's odd character). Signed on purpose: a line
  // too short for its count gives a width below 1.
  const long long width = (static_cast<long long>(record.size()) - 6 - 2LL * *count) / 2;
  if (width < 1 || width > 8) return std::nullopt;
  if (!AllPairsHex(record) || SumOfRecordBytes(record) != 0) return std::nullopt;

  HexRecord result;
  result.addressWidth = static_cast<std::uint8_t>(width);
  result.count = *count;
  for (std::size_t i = 0; i < result.addressWidth; ++i) {
    result.address = result.address << 8 | ByteAtColumn(record, 3 + 2 * i);
  }
  result.type = ByteAtColumn(record, 3 + 2 * result.addressWidth);
  const std::size_t leading = static_cast<std::size_t>(record.data() - line.data());
  result.dataColumn = leading + 5 + 2 * result.addressWidth;
  return result;
}

}  // namespace orovorirur
