// The code page table and how bytes show as characters.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "image/Cp1251.h"

namespace orovorirur {
namespace {

struct CharCase {
  std::uint8_t byte;
  char16_t unicode;
  std::string utf8;
};

TEST(Cp1251Test, MapsCodesToTheirCharacters) {
  const std::vector<CharCase> cases = {
      {0x00, 0x0000, std::string(1, '\0')},
      {0x41, 0x0041, "A"},
      {0x7F, 0x007F, "\x7F"},
      {0x80, 0x0402, "Ђ"},
      {0x88, 0x20AC, "€"},
      {0x94, 0x201D, "”"},
      {0x98, 0xFFFD, "\uFFFD"},  // no character in the code page
      {0xA0, 0x00A0, "\u00A0"},
      {0xA8, 0x0401, "Ё"},
      {0xB9, 0x2116, "№"},
      {0xBF, 0x0457, "ї"},
      {0xC0, 0x0410, "А"},
      {0xDF, 0x042F, "Я"},
      {0xE0, 0x0430, "а"},
      {0xFF, 0x044F, "я"},
  };
  for (const CharCase& c : cases) {
    EXPECT_EQ(Cp1251ToUnicode(c.byte), c.unicode) << int{c.byte};
    std::string out = "x";
    AppendCp1251AsUtf8(out, c.byte);
    EXPECT_EQ(out, "x" + c.utf8) << int{c.byte};
  }
}

TEST(Cp1251Test, EveryCodeHasItsOwnCharacter) {
  std::set<char16_t> seen;
  for (int code = 0; code < 256; ++code)
    seen.insert(Cp1251ToUnicode(static_cast<std::uint8_t>(code)));
  EXPECT_EQ(seen.size(), 256u);
}

struct Utf8Case {
  char32_t code;
  std::string utf8;
};

TEST(Cp1251Test, EncodesUtf8OfEveryLength) {
  const std::vector<Utf8Case> cases = {
      {0x24, "\x24"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x44F, "\xD1\x8F"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x201D, "\xE2\x80\x9D"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Utf8Case& c : cases) {
    std::string out;
    AppendUtf8(out, c.code);
    EXPECT_EQ(out, c.utf8) << static_cast<unsigned>(c.code);
  }
}

TEST(DisplayCharTest, ControlCodesShowAsDotsEverythingElseAsItsCharacter) {
  for (int code = 0; code < 0x20; ++code) {
    EXPECT_EQ(DisplayChar(static_cast<std::uint8_t>(code)), ".") << code;
  }
  EXPECT_EQ(DisplayChar(0x20), " ");
  EXPECT_EQ(DisplayChar(0x2E), ".");
  EXPECT_EQ(DisplayChar(0x41), "A");
  EXPECT_EQ(DisplayChar(0x7E), "~");
  EXPECT_EQ(DisplayChar(0x7F), ".");  // DEL, which a terminal would act on
  EXPECT_EQ(DisplayChar(0x98), ".");  // no character in the code page
  EXPECT_EQ(DisplayChar(0xAD), ".");  // the soft hyphen draws nothing
  EXPECT_EQ(DisplayChar(0xA0), "\u00A0");
  EXPECT_EQ(DisplayChar(0xFF), "я");
}

}  // namespace
}  // namespace orovorirur
