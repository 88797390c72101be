#include "image/HexText.h"

namespace orovorirur {

std::optional<std::uint8_t> HexDigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return static_cast<std::uint8_t>(digit - '0');
  if (digit >= 'A' && digit <= 'F') return static_cast<std::uint8_t>(digit - 'A' + 10);
  if (digit >= 'a' && digit <= 'f') return static_cast<std::uint8_t>(digit - 'a' + 10);
  return std::nullopt;
}

std::optional<std::uint8_t> HexPairValue(std::string_view pair) {
  if (pair.size() != 2) return std::nullopt;
  const auto high = HexDigitValue(pair[0]);
  const auto low = HexDigitValue(pair[1]);
  if (!high || !low) return std::nullopt;
  return static_cast<std::uint8_t>(*high << 4 | *low);
}

void AppendHexByte(std::string& out, std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(kDigits[byte >> 4]);
  out.push_back(kDigits[byte & 0x0F]);
}

std::string HexByte(std::uint8_t byte) {
  std::string out;
  AppendHexByte(out, byte);
  return out;
}

}  // namespace orovorirur
