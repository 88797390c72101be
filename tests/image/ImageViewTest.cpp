// The buffer views' initial contents and showing them.
#include "image/ImageView.h"

#include <gtest/gtest.h>

#include "image/FakeDialogs.h"
#include "ui/MainWindowModel.h"

namespace orovorirur {
namespace {

TEST(ImageViewTest, ViewsStartAsTheMainWindowCreatesThem) {
  MainWindowModel model;
  InitFlashView(model.TForm2);
  InitEepromView(model.TForm6);

  EXPECT_EQ(model.TForm2.window.Caption(), "EditHex");
  EXPECT_EQ(model.TForm2.ListBox1.Lines(), std::vector<std::string>{""});
  EXPECT_EQ(model.TForm6.window.Caption(), "Eeprom");
  EXPECT_EQ(model.TForm6.ListBox1.Count(), 0);
}

TEST(ImageViewTest, ShowingAViewIsModalAndLeavesItsContents) {
  MainWindowModel model;
  InitFlashView(model.TForm2);
  testing::FakeDialogs dialogs;

  ShowImageView(dialogs, model.TForm2);
  ShowImageView(dialogs, model.TForm6);

  EXPECT_EQ(dialogs.modals, (std::vector<Window*>{&model.TForm2.window, &model.TForm6.window}));
  EXPECT_EQ(model.TForm2.ListBox1.Lines(), std::vector<std::string>{""});
  EXPECT_EQ(model.TForm2.window.Caption(), "EditHex");
  EXPECT_EQ(model.TForm6.ListBox1.Count(), 0);
}

TEST(ImageViewTest, ListsWholeLinesOfTheImage) {
  TCH_Hex image;
  ASSERT_TRUE(image.LoadFromText(":0300300002337A1E\n:00000001FF\n"));
  ListBox list;
  list.Add("old");

  ListImage(image, 64, list);

  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[3].substr(0, 22), " 0030: 02 33 7A FF FF ");
  EXPECT_EQ(list[0].substr(0, 10), " 0000: FF ");
}

}  // namespace
}  // namespace orovorirur
