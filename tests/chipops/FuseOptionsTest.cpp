// The low fuse's three pick lists and the check boxes of the high fuse and lock byte.
#include "chipops/FuseOptions.h"

#include <gtest/gtest.h>

namespace orovorirur {
namespace {

class FuseOptionsTest : public ::testing::Test {
 protected:
  FuseOptionsTest() : options(form) {
    options.FillFuseOptionLists();
    form.cbBoden.SetItemIndex(0);
    form.cbStartUp.SetItemIndex(0);
  }
  MainWindowModel form;
  FuseOptions options;
};

TEST_F(FuseOptionsTest, ListsHoldTheirItemsInOrder) {
  ASSERT_EQ(form.cbCksel.Items().size(), 13u);
  EXPECT_EQ(form.cbCksel.Items()[0], "Ext Clock");
  EXPECT_EQ(form.cbCksel.Items()[12], "Ext XTAL,HighFrequency");
  EXPECT_EQ(form.cbBoden.Items(),
            (std::vector<std::string>{"No Boden", "Boden 1,8 v", "Boden 2,7 v", "Boden 4,0 v"}));
  EXPECT_EQ(form.cbStartUp.Items(),
            (std::vector<std::string>{"Startup: 6 CK", "Startup: 4ms +6 CK", "Startup: 64ms +6 CK",
                                      "Startup: 64ms +6 Ck"}));
}

TEST_F(FuseOptionsTest, PickingAClockRefillsTheStartUpListAndSelectsItsFirstItem) {
  for (int clock = 0; clock < 13; ++clock) {
    form.cbStartUp.SetItemIndex(2);
    form.cbCksel.UserSelect(clock);
    options.cbCkselChange();
    const std::size_t expected_items = clock < 10 ? 4 : 8;
    EXPECT_EQ(form.cbStartUp.Items().size(), expected_items) << clock;
    EXPECT_EQ(form.cbStartUp.ItemIndex(), 0) << clock;
  }
  form.cbCksel.UserSelect(10);
  options.cbCkselChange();
  EXPECT_EQ(form.cbStartUp.Text(), "Startup: 4ms + 258 CK");
  EXPECT_EQ(form.cbStartUp.Items()[6], "Startup: 4ms + 16K CK ");
  form.cbCksel.UserSelect(9);
  options.cbCkselChange();
  EXPECT_EQ(form.cbStartUp.Text(), "Startup: 6 CK");
}

TEST_F(FuseOptionsTest, EveryLowFuseValueSurvivesShowingAndComposing) {
  for (int value = 0; value < 256; ++value) {
    options.ShowFuseL(BitString(static_cast<std::uint8_t>(value)));
    EXPECT_EQ(options.ComposeFuseL(), value);
  }
}

struct ComposeCase {
  int clock, start_up, brown_out;
  std::uint8_t low_fuse;
};

TEST_F(FuseOptionsTest, SelectionsComposeTheLowFuse) {
  for (const auto& c : std::vector<ComposeCase>{
           {12, 5, 0, 0xDF}, {11, 2, 2, 0xAC}, {1, 3, 3, 0x31}, {1, 0, 0, 0xC1}}) {
    form.cbCksel.SetItemIndex(c.clock);
    if (c.clock >= 10) {
      options.FillStartUpListCrystal();
    } else {
      options.FillStartUpListClock();
    }
    form.cbStartUp.SetItemIndex(c.start_up);
    form.cbBoden.SetItemIndex(c.brown_out);
    EXPECT_EQ(options.ComposeFuseL(), c.low_fuse) << c.clock << "/" << c.start_up;
  }
}

TEST_F(FuseOptionsTest, ShowingALowFuseSelectsTheMatchingItems) {
  options.ShowFuseL(BitString(0xE1));
  EXPECT_EQ(form.cbCksel.ItemIndex(), 1);
  EXPECT_EQ(form.cbStartUp.Text(), "Startup: 64ms +6 CK");
  EXPECT_EQ(form.cbBoden.ItemIndex(), 0);
  options.ShowFuseL(BitString(0x3F));
  EXPECT_EQ(form.cbCksel.Text(), "Ext XTAL,HighFrequency");
  EXPECT_EQ(form.cbStartUp.Text(), "Startup: 65ms + 16 CK");
  EXPECT_EQ(form.cbBoden.ItemIndex(), 3);
  options.ShowFuseL(BitString(0xCB));  // CKSEL 11, SUT 0
  EXPECT_EQ(form.cbCksel.ItemIndex(), 10);
  EXPECT_EQ(form.cbStartUp.ItemIndex(), 4);
}

TEST_F(FuseOptionsTest, HighFuseAndLockBytesRoundTripThroughTheCheckBoxes) {
  options.ShowFuseH(BitString(0xD9));
  EXPECT_TRUE(form.Spien.Checked());
  EXPECT_TRUE(form.Bootsz1.Checked());
  EXPECT_TRUE(form.Bootsz0.Checked());
  EXPECT_FALSE(form.Rstdis.Checked());
  EXPECT_FALSE(form.Eesave.Checked());
  for (int value = 0; value < 256; ++value) {
    options.ShowFuseH(BitString(static_cast<std::uint8_t>(value)));
    EXPECT_EQ(options.ComposeFuseH(), value);
    options.ShowLockBits(BitString(static_cast<std::uint8_t>(value)));
    EXPECT_EQ(options.ComposeLockByte(), value | 0xC0);
  }
  options.ShowLockBits(BitString(0xC0));
  for (const CheckBox* box : form.LockBoxes()) EXPECT_TRUE(box->Checked()) << box->Name();
}

TEST(BitString, EightDigitsMostSignificantFirst) {
  EXPECT_EQ(BitString(0xE1), "11100001");
  EXPECT_EQ(BitString(0x00), "00000000");
  EXPECT_EQ(BitString(0xFF), "11111111");
  EXPECT_EQ(BitString(0x80), "10000000");
}

}  // namespace
}  // namespace orovorirur
