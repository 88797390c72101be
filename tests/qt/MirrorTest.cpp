// Model changes show in the widgets; user input reaches the model.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStatusBar>

#include "ShellFixture.h"
#include "qt/DropDownComboBox.h"

namespace orovorirur::gui {
namespace {

using testing::ShellFixture;

QStringList Lines(const QListWidget& list) {
  QStringList lines;
  for (int i = 0; i < list.count(); ++i) lines.append(list.item(i)->text());
  return lines;
}

TEST(Mirror, HidingPanel2HidesTheBand) {
  ShellFixture f;
  f.shell->Show();
  auto* band = f.Find<QWidget>(QStringLiteral("Panel2"));
  ASSERT_NE(band, nullptr);
  ASSERT_TRUE(band->isVisible());
  f.form().Panel2.SetVisible(false);
  EXPECT_FALSE(band->isVisible());
  f.form().Panel2.SetVisible(true);
  EXPECT_TRUE(band->isVisible());
}

class MenuActionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MenuActionTest, FollowsEnabledAndVisible) {
  ShellFixture f;
  Action* model = nullptr;
  for (const auto& menu : f.form().MainMenu1()) {
    for (Action* item : menu.items) {
      if (item != nullptr && item->Name() == GetParam()) model = item;
    }
  }
  if (GetParam() == "About1") model = &f.form().About1;
  ASSERT_NE(model, nullptr);
  auto* action = f.Find<QAction>(QString::fromStdString(GetParam()));
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->isEnabled());
  model->SetEnabled(false);
  EXPECT_FALSE(action->isEnabled());
  model->SetVisible(false);
  EXPECT_FALSE(action->isVisible());
  model->SetEnabled(true);
  model->SetVisible(true);
  EXPECT_TRUE(action->isEnabled());
  EXPECT_TRUE(action->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Items, MenuActionTest,
                         ::testing::Values("OpenFlashFile1", "Exit1", "Flash1", "ReadFlash1",
                                           "WriteAll1", "EraseChip1", "About1"));

TEST(Mirror, LogLinesArriveOneByOneAndClear) {
  ShellFixture f;
  auto* list = f.Find<QListWidget>(QStringLiteral("lbReadData"));
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < 512; ++i) f.form().lbReadData.Add("line " + std::to_string(i));
  ASSERT_EQ(list->count(), 512);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("line 0"));
  EXPECT_EQ(list->item(511)->text(), QStringLiteral("line 511"));

  f.form().lbReadData.SetItemIndex(300);
  EXPECT_EQ(list->currentRow(), 300);
  f.form().lbReadData.Clear();
  EXPECT_EQ(list->count(), 0);
  f.form().lbReadData.Add("Привет 0x1F");  // UTF-8 from the core
  EXPECT_EQ(Lines(*list), QStringList{QStringLiteral("Привет 0x1F")});
}

TEST(Mirror, UserSelectionInAListReachesTheModel) {
  ShellFixture f;
  auto* list = f.shell->FlashView().findChild<QListWidget*>(QStringLiteral("ListBox1"));
  ASSERT_NE(list, nullptr);
  ListBox& model = f.form().TForm2.ListBox1;
  model.Clear();
  for (const char* line : {":0000", ":0010", ":0020"}) model.Add(line);
  EXPECT_EQ(Lines(*list), (QStringList{":0000", ":0010", ":0020"}));
  list->setCurrentRow(2);
  EXPECT_EQ(model.ItemIndex(), 2);
}

TEST(Mirror, MainWindowFollowsFormEnabledAndCaption) {
  ShellFixture f;
  f.shell->Show();
  f.form().Form1.SetEnabled(false);
  EXPECT_FALSE(f.main().isEnabled());
  f.form().Form1.SetEnabled(true);
  EXPECT_TRUE(f.main().isEnabled());
  f.form().Form1.SetCaption("Busy");
  EXPECT_EQ(f.main().windowTitle(), QStringLiteral("Busy"));
}

TEST(Mirror, StatusBarAndDeviceFieldsShowTheirText) {
  ShellFixture f;
  auto* bar = f.Find<QStatusBar>(QStringLiteral("StatusBar"));
  ASSERT_NE(bar, nullptr);
  f.form().StatusBar.SetText("Port /dev/ttyUSB0 Open");
  EXPECT_EQ(f.main().StatusText().text(), QStringLiteral("Port /dev/ttyUSB0 Open"));
  EXPECT_EQ(f.main().StatusText().parent(), bar);
  f.form().Signature.SetText(" 07 93 1E");
  EXPECT_EQ(f.Find<QLineEdit>(QStringLiteral("Signature"))->text(), QStringLiteral(" 07 93 1E"));
}

TEST(Mirror, CheckBoxesGoBothWays) {
  ShellFixture f;
  f.shell->Show();
  auto* box = f.Find<QCheckBox>(QStringLiteral("LB1"));
  ASSERT_NE(box, nullptr);
  int clicks = 0;
  f.form().LB1.OnClick = [&clicks] { ++clicks; };
  f.form().LB1.SetChecked(true);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(clicks, 0) << "set from code: no click";
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_FALSE(f.form().LB1.Checked());
  EXPECT_EQ(clicks, 1);
}

TEST(Mirror, PickingAClockItemRefillsTheStartUpList) {
  ShellFixture f;
  auto* clock = f.Find<QComboBox>(QStringLiteral("cbCksel"));
  auto* start_up = f.Find<QComboBox>(QStringLiteral("cbStartUp"));
  ASSERT_NE(clock, nullptr);
  ASSERT_NE(start_up, nullptr);
  ASSERT_EQ(start_up->count(), 4);
  clock->setCurrentIndex(12);
  emit clock->activated(12);  // what a pick in the drop-down sends
  EXPECT_EQ(f.form().cbCksel.ItemIndex(), 12);
  EXPECT_EQ(start_up->count(), 8) << "the crystal start-up choices";
  EXPECT_EQ(start_up->currentIndex(), 0);
}

TEST(Mirror, PortListFollowsTheOpenPortAndRefreshesOnDropDown) {
  ShellFixture f;
  f.shell->Show();
  auto* port = f.Find<DropDownComboBox>(QStringLiteral("cbPort"));
  ASSERT_NE(port, nullptr);
  f.form().cbPort.SetEnabled(false);
  EXPECT_FALSE(port->isEnabled());
  f.form().cbPort.SetEnabled(true);

  const int fills = f.port_list_fills;
  port->showPopup();
  EXPECT_EQ(f.port_list_fills, fills + 1);
  port->hidePopup();
  EXPECT_EQ(port->currentText(), QStringLiteral("/dev/ttyUSB0")) << "the selection is kept";
  EXPECT_EQ(port->count(), 2);
}

TEST(Mirror, ImageCanBeRepaintedFromAPicture) {
  ShellFixture f;
  PaintBoxWidget& image1 = f.main().Image1();
  const QImage face = image1.grab().toImage();
  EXPECT_EQ(face.pixelColor(100, 50), QColor(0x00, 0x80, 0x00));
  QImage trace(201, 97, QImage::Format_RGB32);
  trace.fill(Qt::black);
  image1.SetImage(trace);
  EXPECT_EQ(image1.grab().toImage().pixelColor(100, 50), QColor(Qt::black));
}

TEST(Mirror, ProgressWindowShowsAndHidesWithItsModel) {
  ShellFixture f;
  f.shell->Show();
  Window& model = f.form().TForm3;
  model.SetCaption("Write Flash");
  model.Show();
  EXPECT_TRUE(f.shell->Progress().isVisible());
  EXPECT_FALSE(f.shell->Progress().isModal());
  EXPECT_EQ(f.shell->Progress().windowTitle(), QStringLiteral("Write Flash"));
  f.form().Gauge1.SetMaxValue(127);
  f.form().Gauge1.SetProgress(40);
  EXPECT_EQ(f.shell->Progress().Gauge1().DisplayedText(), QStringLiteral("31%"));
  model.Close();
  EXPECT_FALSE(f.shell->Progress().isVisible());
}

TEST(Mirror, ExitClosesTheMainWindowAndEndsTheProgram) {
  ShellFixture f;
  f.shell->Show();
  QSignalSpy finished(f.shell.get(), &Shell::Finished);
  f.Find<QAction>(QStringLiteral("Exit1"))->trigger();
  EXPECT_FALSE(f.main().isVisible());
  EXPECT_EQ(finished.count(), 1);
}

}  // namespace
}  // namespace orovorirur::gui
