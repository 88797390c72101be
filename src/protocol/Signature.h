#pragma once
// A chip's three signature bytes and the chip they name. The programmer answers "s" with them
// last byte first (0x07 0x93 0x1E for the ATmega8); users and datasheets write them first byte
// first ("1E 93 07"), as everything here does.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orovorirur {

using Signature = std::array<std::uint8_t, 3>;

// The ATmega8's (and ATmega8A's) signature.
inline constexpr Signature kAtmega8Signature{0x1E, 0x93, 0x07};

// The signature from the three bytes of the programmer's answer to "s", in the order received.
Signature SignatureFromReply(std::uint8_t first, std::uint8_t second, std::uint8_t third);

// The signature from the device panel's text (three " %.2X" groups, as received: " 07 93 1E");
// nothing unless the text is exactly that.
std::optional<Signature> SignatureFromPanelText(std::string_view text);

// "1E 93 07".
std::string SignatureText(const Signature& signature);

// The AVR the signature belongs to ("ATmega16"); null when it is none this program knows.
const char* ChipNamed(const Signature& signature);

// True for the answers of a line where no chip drives MISO: FF FF FF or 00 00 00.
bool NoChipAnswers(const Signature& signature);

// What a signature that is not the ATmega8's means, for a refusal: "1E 94 03 (ATmega16)",
// "1E 12 34 (no AVR this program knows)", "FF FF FF: no chip answers; check the wiring, the
// chip's power and its clock".
std::string DescribeForeignSignature(const Signature& signature);

}  // namespace orovorirur
