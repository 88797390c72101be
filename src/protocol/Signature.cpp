#include "protocol/Signature.h"

#include <algorithm>

#include "image/HexText.h"

namespace orovorirur {

namespace {

struct KnownChip {
  Signature signature;
  const char* name;
};

// AVRs a programmer for the ATmega8 is likely to meet instead: its relatives in the same
// sockets and the chips of popular boards.
constexpr KnownChip kKnownChips[] = {
    {{0x1E, 0x93, 0x07}, "ATmega8"},    {{0x1E, 0x92, 0x05}, "ATmega48"},
    {{0x1E, 0x92, 0x0A}, "ATmega48P"},  {{0x1E, 0x93, 0x0A}, "ATmega88"},
    {{0x1E, 0x93, 0x0F}, "ATmega88P"},  {{0x1E, 0x94, 0x06}, "ATmega168"},
    {{0x1E, 0x94, 0x0B}, "ATmega168P"}, {{0x1E, 0x95, 0x14}, "ATmega328"},
    {{0x1E, 0x95, 0x0F}, "ATmega328P"}, {{0x1E, 0x94, 0x03}, "ATmega16"},
    {{0x1E, 0x95, 0x02}, "ATmega32"},   {{0x1E, 0x93, 0x06}, "ATmega8515"},
    {{0x1E, 0x93, 0x08}, "ATmega8535"}, {{0x1E, 0x94, 0x04}, "ATmega162"},
    {{0x1E, 0x96, 0x02}, "ATmega64"},   {{0x1E, 0x97, 0x02}, "ATmega128"},
    {{0x1E, 0x96, 0x0A}, "ATmega644P"}, {{0x1E, 0x97, 0x05}, "ATmega1284P"},
    {{0x1E, 0x97, 0x03}, "ATmega1280"}, {{0x1E, 0x98, 0x01}, "ATmega2560"},
    {{0x1E, 0x95, 0x87}, "ATmega32U4"}, {{0x1E, 0x90, 0x07}, "ATtiny13"},
    {{0x1E, 0x91, 0x0A}, "ATtiny2313"}, {{0x1E, 0x91, 0x08}, "ATtiny25"},
    {{0x1E, 0x92, 0x06}, "ATtiny45"},   {{0x1E, 0x93, 0x0B}, "ATtiny85"},
    {{0x1E, 0x91, 0x0B}, "ATtiny24"},   {{0x1E, 0x92, 0x07}, "ATtiny44"},
    {{0x1E, 0x93, 0x0C}, "ATtiny84"},   {{0x1E, 0x93, 0x01}, "AT90S8515"},
    {{0x1E, 0x93, 0x03}, "AT90S8535"},
};

}  // namespace

Signature SignatureFromReply(std::uint8_t first, std::uint8_t second, std::uint8_t third) {
  return {third, second, first};
}

std::optional<Signature> SignatureFromPanelText(std::string_view text) {
  constexpr std::size_t kGroup = 3;  // a blank and two hex digits
  if (text.size() != kGroup * 3) return std::nullopt;
  Signature bytes{};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string_view group = text.substr(kGroup * i, kGroup);
    const auto value = HexPairValue(group.substr(1));
    if (group[0] != ' ' || !value) return std::nullopt;
    bytes[2 - i] = *value;  // received last byte first
  }
  return bytes;
}

std::string SignatureText(const Signature& signature) {
  return HexByte(signature[0]) + " " + HexByte(signature[1]) + " " + HexByte(signature[2]);
}

const char* ChipNamed(const Signature& signature) {
  const auto* known =
      std::find_if(std::begin(kKnownChips), std::end(kKnownChips),
                   [&](const KnownChip& chip) { return chip.signature == signature; });
  return known == std::end(kKnownChips) ? nullptr : known->name;
}

bool NoChipAnswers(const Signature& signature) {
  return signature == Signature{0xFF, 0xFF, 0xFF} || signature == Signature{0x00, 0x00, 0x00};
}

std::string DescribeForeignSignature(const Signature& signature) {
  const std::string text = SignatureText(signature);
  if (NoChipAnswers(signature)) {
    return text + ": no chip answers; check the wiring, the chip's power and its clock";
  }
  const char* name = ChipNamed(signature);
  return text + " (" + (name != nullptr ? name : "no AVR this program knows") + ")";
}

}  // namespace orovorirur
