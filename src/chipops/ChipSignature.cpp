#include "chipops/ChipSignature.h"

#include <algorithm>

#include "image/HexText.h"

namespace orovorirur {

namespace {

struct KnownChip {
  SignatureBytes bytes;
  std::string_view name;
};

// The ATmega8 and the parts in the same sockets and boards that end up on its programmer.
constexpr KnownChip kKnownChips[] = {
    {{0x1E, 0x93, 0x07}, "ATmega8"},    {{0x1E, 0x93, 0x06}, "ATmega8515"},
    {{0x1E, 0x93, 0x08}, "ATmega8535"}, {{0x1E, 0x92, 0x05}, "ATmega48"},
    {{0x1E, 0x93, 0x0A}, "ATmega88"},   {{0x1E, 0x93, 0x0F}, "ATmega88P"},
    {{0x1E, 0x94, 0x06}, "ATmega168"},  {{0x1E, 0x94, 0x0B}, "ATmega168P"},
    {{0x1E, 0x95, 0x14}, "ATmega328"},  {{0x1E, 0x95, 0x0F}, "ATmega328P"},
    {{0x1E, 0x94, 0x03}, "ATmega16"},   {{0x1E, 0x95, 0x02}, "ATmega32"},
    {{0x1E, 0x90, 0x07}, "ATtiny13"},   {{0x1E, 0x93, 0x0B}, "ATtiny85"},
    {{0x1E, 0x91, 0x0A}, "ATtiny2313"},
};

}  // namespace

std::optional<SignatureBytes> SignatureFromPanelText(std::string_view text) {
  constexpr std::size_t kGroup = 3;  // a blank and two hex digits
  if (text.size() != kGroup * 3) return std::nullopt;
  SignatureBytes bytes{};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string_view group = text.substr(kGroup * i, kGroup);
    const auto value = HexPairValue(group.substr(1));
    if (group[0] != ' ' || !value) return std::nullopt;
    bytes[2 - i] = *value;  // received last byte first
  }
  return bytes;
}

std::string SignatureText(const SignatureBytes& bytes) {
  return HexByte(bytes[0]) + " " + HexByte(bytes[1]) + " " + HexByte(bytes[2]);
}

std::optional<std::string_view> ChipNamedBy(const SignatureBytes& bytes) {
  const auto known = std::find_if(std::begin(kKnownChips), std::end(kKnownChips),
                                  [&](const KnownChip& chip) { return chip.bytes == bytes; });
  if (known == std::end(kKnownChips)) return std::nullopt;
  return known->name;
}

}  // namespace orovorirur
