#pragma once
// The Windows-1251 code page, which chip contents are shown in, rendered as UTF-8.

#include <cstdint>
#include <string>

namespace orovorirur {

// The Unicode character of a code. 0x98 has none in the code page; it maps to U+FFFD (the
// replacement character) so that it shows as a visible mark rather than an invisible C1 control.
char16_t Cp1251ToUnicode(std::uint8_t byte);

void AppendUtf8(std::string& out, char32_t code);
void AppendCp1251AsUtf8(std::string& out, std::uint8_t byte);

// How listings show a byte as a character: "." for values below 0x20, for 0x7F (DEL) and for the
// bytes that draw no glyph (0x98, which the code page leaves undefined, and the soft hyphen
// 0xAD), else its code page character. Display only: saved files keep every byte.
void AppendDisplayChar(std::string& out, std::uint8_t byte);
std::string DisplayChar(std::uint8_t byte);

}  // namespace orovorirur
