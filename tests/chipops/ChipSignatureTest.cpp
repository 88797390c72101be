// The signature as the device panel shows it (the programmer's order) turned into datasheet
// order, and the chip it names.
#include "chipops/ChipSignature.h"

#include <gtest/gtest.h>

namespace orovorirur {
namespace {

TEST(ChipSignature, PanelTextIsReversedIntoDatasheetOrder) {
  const auto bytes = SignatureFromPanelText(" 07 93 1E");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(SignatureText(*bytes), "1E 93 07");
  EXPECT_EQ(ChipNamedBy(*bytes), "ATmega8");
}

TEST(ChipSignature, OtherPartsAreNamedAndUnknownOnesAreNot) {
  EXPECT_EQ(ChipNamedBy({0x1E, 0x95, 0x0F}), "ATmega328P");
  EXPECT_EQ(ChipNamedBy({0x1E, 0x93, 0x0A}), "ATmega88");
  EXPECT_EQ(ChipNamedBy({0xFF, 0xFF, 0xFF}), std::nullopt);
  EXPECT_EQ(ChipNamedBy({0x07, 0x93, 0x1E}), std::nullopt);  // wire order names nothing
}

TEST(ChipSignature, OnlyThreeReceivedGroupsAreASignature) {
  for (const char* text : {"", " 07 93", " 07 93 1E 0D", "07 93 1E ", " 07 93 1G", " 0793 1E "}) {
    EXPECT_EQ(SignatureFromPanelText(text), std::nullopt) << '"' << text << '"';
  }
  EXPECT_EQ(SignatureFromPanelText(" 0a 93 1e"), (SignatureBytes{0x1E, 0x93, 0x0A}));
}

}  // namespace
}  // namespace orovorirur
