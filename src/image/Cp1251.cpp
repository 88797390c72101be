#include "image/Cp1251.h"

#include <array>

namespace orovorirur {
namespace {

// 80..BF: punctuation and the Cyrillic letters outside the basic alphabet.
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

constexpr std::array<char16_t, 256> MakeTable() {
  std::array<char16_t, 256> table{};
  for (int code = 0; code < 0x80; ++code) table[code] = static_cast<char16_t>(code);
  for (int code = 0x80; code < 0xC0; ++code) table[code] = kUpperHalf[code - 0x80];
  // C0..FF: the basic Cyrillic alphabet in order.
  for (int code = 0xC0; code < 0x100; ++code)
    table[code] = static_cast<char16_t>(0x0410 + code - 0xC0);
  return table;
}

constexpr std::array<char16_t, 256> kTable = MakeTable();

}  // namespace

char16_t Cp1251ToUnicode(std::uint8_t byte) {
  return kTable[byte];
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | code >> 6));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | code >> 12));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | code >> 18));
    out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

void AppendCp1251AsUtf8(std::string& out, std::uint8_t byte) {
  AppendUtf8(out, Cp1251ToUnicode(byte));
}

void AppendDisplayChar(std::string& out, std::uint8_t byte) {
  // DEL is a control character too: raw, a terminal would act on it. 0x98 has no character in
  // the code page and the soft hyphen (0xAD) draws nothing: each would leave a column blank.
  if (byte < 0x20 || byte == 0x7F || byte == 0x98 || byte == 0xAD) {
    out.push_back('.');
  } else {
    AppendCp1251AsUtf8(out, byte);
  }
}

std::string DisplayChar(std::uint8_t byte) {
  std::string out;
  AppendDisplayChar(out, byte);
  return out;
}

}  // namespace orovorirur
