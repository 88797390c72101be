#pragma once
// The chip signature in datasheet order and the chip it names. The programmer sends the three
// bytes last first (" 07 93 1E" in the device panel); datasheets write them first first
// (1E 93 07 for the ATmega8).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orovorirur {

using SignatureBytes = std::array<std::uint8_t, 3>;

// The bytes in datasheet order from the device panel's text (three " %.2X" groups, as received);
// nothing unless the text is exactly that.
std::optional<SignatureBytes> SignatureFromPanelText(std::string_view text);

// "1E 93 07".
std::string SignatureText(const SignatureBytes& bytes);

// The AVR part these bytes name ("ATmega8"), among the parts a user of this programmer is
// likely to hold; nothing for any other.
std::optional<std::string_view> ChipNamedBy(const SignatureBytes& bytes);

}  // namespace orovorirur
