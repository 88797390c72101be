// A smaller 24Cxx than the one chosen, told by how its addresses wrap.
#include "serialeeprom/WrappedAddresses.h"

#include <gtest/gtest.h>

#include <vector>

namespace orovorirur {
namespace {

// cbChip indexes: 1 24C01 (128 bytes), 2 24C02, 3 24C04, 4 24C08, 5 24C16 (2048 bytes).

std::vector<std::uint8_t> Repeated(std::size_t period, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t at = i % period;  // a byte that differs from the one 128, 256, ... before
    bytes[i] = static_cast<std::uint8_t>(at * 7 + (at >> 7) * 13 + 1);
  }
  return bytes;
}

TEST(WrappedAddresses, AReadRepeatingASmallerChipsSizeNamesThatChip) {
  EXPECT_EQ(SmallerChipRepeated(Repeated(256, 2048), 5), 2);   // a 24C02 read as a 24C16
  EXPECT_EQ(SmallerChipRepeated(Repeated(128, 512), 3), 1);    // a 24C01 read as a 24C04
  EXPECT_EQ(SmallerChipRepeated(Repeated(1024, 2048), 5), 4);  // a 24C08 read as a 24C16
  EXPECT_EQ(SmallerChipRepeated(Repeated(2048, 2048), 5), std::nullopt);
}

TEST(WrappedAddresses, ErasedOrUnrepeatedContentsNameNothing) {
  EXPECT_EQ(SmallerChipRepeated(std::vector<std::uint8_t>(2048, 0xFF), 5), std::nullopt);
  EXPECT_EQ(SmallerChipRepeated(std::vector<std::uint8_t>(128, 0x00), 1), std::nullopt);
  std::vector<std::uint8_t> almost = Repeated(256, 2048);
  almost[2047] ^= 1;  // one byte off the period
  EXPECT_EQ(SmallerChipRepeated(almost, 5), std::nullopt);
  // The chip chosen is already the smallest: nothing smaller to suggest.
  EXPECT_EQ(SmallerChipRepeated(Repeated(64, 128), 1), std::nullopt);
}

TEST(WrappedAddresses, AVerifyFailingAtZeroNamesTheChipsThatWouldHoldTheByteFound) {
  // 2048 distinct-ish bytes written to a 24C16 choice: a 24C02 keeps byte 1792 at 0, a 24C04
  // byte 1536, a 24C08 byte 1024, a 24C01 byte 1920.
  std::vector<std::uint8_t> written(2048);
  for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(i / 128);
  EXPECT_EQ(SmallerChipsHolding(written, 14, 5), (std::vector<int>{2}));  // 1792 / 128
  EXPECT_EQ(SmallerChipsHolding(written, 15, 5), (std::vector<int>{1}));  // 1920 / 128
  EXPECT_EQ(SmallerChipsHolding(written, 8, 5), (std::vector<int>{4}));   // 1024 / 128
  EXPECT_EQ(SmallerChipsHolding(written, 99, 5), (std::vector<int>{}));
  // The byte found is what the file has at 0: no wrap explains a mismatch.
  EXPECT_EQ(SmallerChipsHolding(written, 0, 5), (std::vector<int>{}));
  // A short file, 0xFF after it: every smaller chip holds 0xFF at 0.
  std::vector<std::uint8_t> short_file(2048, 0xFF);
  short_file[0] = 0x41;
  EXPECT_EQ(SmallerChipsHolding(short_file, 0xFF, 5), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace orovorirur
