#include "cli/TerminalListing.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "image/Cp1251.h"
#include "image/HexText.h"

namespace orovorirur::cli {

namespace {

constexpr std::size_t kBytes = 16;
constexpr std::size_t kAddressEnd = 6;                     // " 0010:"
constexpr std::size_t kHexEnd = kAddressEnd + 3 * kBytes;  // each byte " 0C"

// Where the last `count` characters (UTF-8 code points) of `text` begin; npos when it has fewer.
std::size_t LastCharacters(std::string_view text, std::size_t count) {
  std::size_t at = text.size();
  while (count > 0 && at > 0) {
    --at;
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) --count;
  }
  return count == 0 ? at : std::string_view::npos;
}

// The 16 bytes of a listing line; nothing when the line is not one.
std::optional<std::vector<std::uint8_t>> ListedBytes(std::string_view line) {
  if (line.size() <= kHexEnd || line[0] != ' ' || line[5] != ':') return std::nullopt;
  for (std::size_t i = 1; i < 5; ++i) {
    if (!HexDigitValue(line[i])) return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = kAddressEnd; at < kHexEnd; at += 3) {
    const auto value = HexPairValue(line.substr(at + 1, 2));
    if (line[at] != ' ' || !value) return std::nullopt;
    bytes.push_back(*value);
  }
  return bytes;
}

}  // namespace

std::string ListingForTerminal(std::string_view line) {
  const auto bytes = ListedBytes(line);
  if (!bytes) return std::string(line);
  // The characters are the line's last 16; only blanks stand between them and the hex bytes.
  const std::size_t text = LastCharacters(line, kBytes);
  if (text == std::string_view::npos || text <= kHexEnd ||
      line.substr(kHexEnd, text - kHexEnd).find_first_not_of(' ') != std::string_view::npos) {
    return std::string(line);
  }
  std::string shown(line.substr(0, text));
  for (const std::uint8_t byte : *bytes) {
    if (byte >= 0x80) {
      shown += '.';
    } else {
      AppendDisplayChar(shown, byte);
    }
  }
  return shown;
}

}  // namespace orovorirur::cli
