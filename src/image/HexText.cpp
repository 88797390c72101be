#include "image/HexText.h"

#include <charconv>
#include <cstdio>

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

std::optional<std::uint8_t> ParseByteValue(std::string_view text) {
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 0xFF) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(value);
}

std::string AddressGroup(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, " %.4X", static_cast<unsigned>(address));
  return text;
}

}  // namespace orovorirur
