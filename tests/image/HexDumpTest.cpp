// The dump line layout.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "image/HexDump.h"

namespace orovorirur {
namespace {

// Characters, not UTF-8 bytes.
std::size_t CharacterCount(const std::string& utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

std::array<std::uint8_t, 16> Filled(std::uint8_t value) {
  std::array<std::uint8_t, 16> bytes;
  bytes.fill(value);
  return bytes;
}

TEST(HexDumpLineTest, ShowsIndexHexAndCharacters) {
  auto bytes = Filled(0xFF);
  bytes[0] = 0x0C;
  bytes[1] = 0x94;
  bytes[2] = 0x2A;
  bytes[3] = 0x00;
  std::string chars = ".”*.";
  for (int i = 0; i < 12; ++i) chars += "я";
  const std::string line = HexDumpLine(0, bytes);
  // Each byte's digits end with a blank, then two more blanks before the characters.
  EXPECT_EQ(line, " 0000: 0C 94 2A 00 FF FF FF FF FF FF FF FF FF FF FF FF   " + chars);
  EXPECT_EQ(CharacterCount(line), 73u);
}

struct IndexCase {
  std::uint32_t index;
  std::string prefix;
};

TEST(HexDumpLineTest, IndexIsUpperCaseHexOfAtLeastFourDigits) {
  const std::vector<IndexCase> cases = {
      {0x10, " 0010: "}, {0x1FF0, " 1FF0: "}, {0xABC0, " ABC0: "}, {0x12340, " 12340: "}};
  for (const IndexCase& c : cases) {
    const std::string line = HexDumpLine(c.index, Filled(0x41));
    EXPECT_EQ(line,
              c.prefix + "41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41   AAAAAAAAAAAAAAAA");
  }
}

TEST(HexDumpLineTest, EveryByteValueKeepsTheLineAt73Characters) {
  for (int value = 0; value < 256; ++value) {
    const std::string line = HexDumpLine(0x1FF0, Filled(static_cast<std::uint8_t>(value)));
    EXPECT_EQ(CharacterCount(line), 73u) << value;
  }
}

}  // namespace
}  // namespace orovorirur
