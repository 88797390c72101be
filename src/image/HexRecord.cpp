#include "image/HexRecord.h"

#include "image/HexText.h"

namespace orovorirur {
namespace {

bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

// The first character after the colon that is not a hex digit, if any.
std::optional<char> FirstNonHex(std::string_view record) {
  for (const char c : record.substr(1)) {
    if (!HexDigitValue(c)) return c;
  }
  return std::nullopt;
}

std::string Describe(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code > 0x20 && code < 0x7F) return std::string("'") + c + "'";
  return "the byte " + std::string("0x") + HexByte(code);
}

std::nullopt_t Reject(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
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

std::optional<HexRecord> ParseHexRecord(std::string_view line, std::string* why) {
  const std::string_view record = TrimControlsAndBlanks(line);
  if (record.empty()) return Reject(why, "an empty line");
  if (record.front() != ':') return Reject(why, "not an Intel HEX record (no ':' at its start)");
  if (const auto bad = FirstNonHex(record)) {
    return Reject(why, Describe(*bad) + " is not a hex digit");
  }
  const auto count = HexPairValue(record.substr(1, 2));
  if (!count) return Reject(why, "the record is too short");

  // Colon, count, type and checksum take 7 characters and the data 2 per byte; the rest is the
  // address, 2 per byte (the division drops the colon's odd character). Signed on purpose: a line
  // too short for its count gives a width below 1.
  const long long width = (static_cast<long long>(record.size()) - 6 - 2LL * *count) / 2;
  if (width < 1 || width > 8 || record.size() % 2 == 0) {
    return Reject(why, "its length does not fit its byte count 0x" + HexByte(*count));
  }
  if (const std::uint8_t sum = SumOfRecordBytes(record); sum != 0) {
    const std::uint8_t written = ByteAtColumn(record, record.size() - 2);
    return Reject(why, "checksum is 0x" + HexByte(written) + ", expected 0x" +
                           HexByte(static_cast<std::uint8_t>(written - sum)));
  }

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
