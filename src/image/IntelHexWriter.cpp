#include "image/IntelHexWriter.h"

#include <algorithm>

#include "image/HexText.h"

namespace orovorirur {

namespace {

void AppendByte(std::string& text, std::uint8_t byte, unsigned& sum) {
  AppendHexByte(text, byte);
  sum += byte;
}

}  // namespace

std::string IntelHexText(std::span<const std::uint8_t> bytes, std::size_t bytesPerRecord) {
  bytesPerRecord = std::clamp<std::size_t>(bytesPerRecord, 1, 255);
  std::string text;
  text.reserve(bytes.size() * 2 + bytes.size() / bytesPerRecord * 13 + 16);
  // Addresses are 16 bits: anything beyond 64 KB needs extended records, which no supported
  // memory does.
  const std::size_t end = std::min<std::size_t>(bytes.size(), 0x10000);
  for (std::size_t at = 0; at < end; at += bytesPerRecord) {
    const std::size_t count = std::min(bytesPerRecord, end - at);
    unsigned sum = 0;
    text += ':';
    AppendByte(text, static_cast<std::uint8_t>(count), sum);
    AppendByte(text, static_cast<std::uint8_t>(at >> 8), sum);
    AppendByte(text, static_cast<std::uint8_t>(at & 0xFF), sum);
    AppendByte(text, 0x00, sum);
    for (std::size_t i = 0; i < count; ++i) AppendByte(text, bytes[at + i], sum);
    AppendHexByte(text, static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
    text += '\n';
  }
  text += ":00000001FF\n";
  return text;
}

}  // namespace orovorirur
