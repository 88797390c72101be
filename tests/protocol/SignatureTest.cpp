// The signature in datasheet order, from the programmer's answer and from the device panel, and
// the chip it names.
#include "protocol/Signature.h"

#include <gtest/gtest.h>

namespace orovorirur {
namespace {

TEST(Signature, ThePanelsTextIsReversedIntoDatasheetOrder) {
  const auto bytes = SignatureFromPanelText(" 07 93 1E");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(SignatureText(*bytes), "1E 93 07");
  EXPECT_STREQ(ChipNamed(*bytes), "ATmega8");
  EXPECT_EQ(SignatureFromReply(0x07, 0x93, 0x1E), kAtmega8Signature);
}

TEST(Signature, OtherPartsAreNamedAndUnknownOnesAreNot) {
  EXPECT_STREQ(ChipNamed({0x1E, 0x95, 0x0F}), "ATmega328P");
  EXPECT_STREQ(ChipNamed({0x1E, 0x93, 0x0A}), "ATmega88");
  EXPECT_EQ(ChipNamed({0xFF, 0xFF, 0xFF}), nullptr);
  EXPECT_EQ(ChipNamed({0x07, 0x93, 0x1E}), nullptr);  // wire order names nothing
}

TEST(Signature, OnlyThreeReceivedGroupsAreASignature) {
  for (const char* text : {"", " 07 93", " 07 93 1E 0D", "07 93 1E ", " 07 93 1G", " 0793 1E "}) {
    EXPECT_EQ(SignatureFromPanelText(text), std::nullopt) << '"' << text << '"';
  }
  EXPECT_EQ(SignatureFromPanelText(" 0a 93 1e"), (Signature{0x1E, 0x93, 0x0A}));
}

struct ForeignCase {
  Signature signature;
  const char* text;
};

TEST(Signature, AForeignSignatureIsNamedOrSaysNoChipAnswers) {
  for (const ForeignCase& c :
       {ForeignCase{{0x1E, 0x94, 0x03}, "1E 94 03 (ATmega16)"},
        ForeignCase{{0x1E, 0x12, 0x34}, "1E 12 34 (no AVR this program knows)"},
        ForeignCase{{0xFF, 0xFF, 0xFF},
                    "FF FF FF: no chip answers; check the wiring, the "
                    "chip's power and its clock"},
        ForeignCase{{0x00, 0x00, 0x00},
                    "00 00 00: no chip answers; check the wiring, the "
                    "chip's power and its clock"}}) {
    EXPECT_EQ(DescribeForeignSignature(c.signature), c.text);
  }
}

}  // namespace
}  // namespace orovorirur
