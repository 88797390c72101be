// Keyboard shortcuts, menu items and tool buttons reach the model's handlers.
#include <gtest/gtest.h>

#include <QToolButton>

#include "ShellFixture.h"

namespace orovorirur::gui {
namespace {

using testing::ShellFixture;

struct ShortcutCase {
  Qt::Key key;
  Action MainWindowModel::*item;
  const char* name;
};

class ShortcutTest : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ShortcutTest, KeyAndMenuItemRunTheSameHandler) {
  const ShortcutCase& c = GetParam();
  ShellFixture f;
  ASSERT_TRUE(f.ShowActive());
  int runs = 0;
  Action& item = f.form().*c.item;
  item.SetHandler([&runs] { ++runs; });

  QTest::keyClick(&f.main(), c.key, Qt::ControlModifier);
  EXPECT_EQ(runs, 1) << "the shortcut";

  auto* menu_item = f.Find<QAction>(QString::fromUtf8(c.name));
  ASSERT_NE(menu_item, nullptr);
  menu_item->trigger();
  EXPECT_EQ(runs, 2) << "the menu item";
}

TEST_P(ShortcutTest, DisabledItemIgnoresItsShortcut) {
  const ShortcutCase& c = GetParam();
  ShellFixture f;
  ASSERT_TRUE(f.ShowActive());
  int runs = 0;
  Action& item = f.form().*c.item;
  item.SetHandler([&runs] { ++runs; });
  item.SetEnabled(false);
  QTest::keyClick(&f.main(), c.key, Qt::ControlModifier);
  EXPECT_EQ(runs, 0);
}

TEST_P(ShortcutTest, WorksWhateverControlHasTheFocus) {
  const ShortcutCase& c = GetParam();
  ShellFixture f;
  ASSERT_TRUE(f.ShowActive());
  int runs = 0;
  (f.form().*c.item).SetHandler([&runs] { ++runs; });
  const std::vector<QWidget*> focused{
      f.Find<QWidget>(QStringLiteral("Avrisp")), f.Find<QWidget>(QStringLiteral("lbReadData")),
      f.Find<QWidget>(QStringLiteral("cbCksel")), f.Find<QWidget>(QStringLiteral("LB1"))};
  for (QWidget* widget : focused) {
    ASSERT_NE(widget, nullptr);
    widget->setFocus();
    QTest::keyClick(widget, c.key, Qt::ControlModifier);
  }
  EXPECT_EQ(runs, static_cast<int>(focused.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Shortcuts, ShortcutTest,
    ::testing::Values(ShortcutCase{Qt::Key_R, &MainWindowModel::ReadFlash1, "ReadFlash1"},
                      ShortcutCase{Qt::Key_D, &MainWindowModel::ReadEeprom1, "ReadEeprom1"},
                      ShortcutCase{Qt::Key_A, &MainWindowModel::WriteAll1, "WriteAll1"},
                      ShortcutCase{Qt::Key_W, &MainWindowModel::WriteFlash1, "WriteFlash1"},
                      ShortcutCase{Qt::Key_E, &MainWindowModel::WriteEeprom1, "WriteEeprom1"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ToolButtonCase {
  Action MainWindowModel::*button;
  const char* name;
};

class ToolButtonTest : public ::testing::TestWithParam<ToolButtonCase> {};

TEST_P(ToolButtonTest, ClickRunsItsOwnModelAction) {
  const ToolButtonCase& c = GetParam();
  ShellFixture f;
  f.shell->Show();
  int runs = 0;
  (f.form().*c.button).SetHandler([&runs] { ++runs; });
  auto* button = f.Find<QToolButton>(QString::fromUtf8(c.name));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(runs, 1);

  // Hidden on its own: the menu item standing for the same command stays.
  (f.form().*c.button).SetVisible(false);
  QCoreApplication::processEvents();  // the tool strip lays itself out again
  EXPECT_FALSE(button->isVisible());
}

INSTANTIATE_TEST_SUITE_P(ToolButtons, ToolButtonTest,
                         ::testing::Values(ToolButtonCase{&MainWindowModel::cbReadAll, "cbReadAll"},
                                           ToolButtonCase{&MainWindowModel::cbReadFl, "cbReadFl"},
                                           ToolButtonCase{&MainWindowModel::cbReadEE, "cbReadEE"},
                                           ToolButtonCase{&MainWindowModel::cbWriteAll,
                                                          "cbWriteAll"},
                                           ToolButtonCase{&MainWindowModel::cbFlWr, "cbFlWr"},
                                           ToolButtonCase{&MainWindowModel::cbEEwr, "cbEEwr"},
                                           ToolButtonCase{&MainWindowModel::cbErase, "cbErase"},
                                           ToolButtonCase{&MainWindowModel::cbFuseBit, "cbFuseBit"},
                                           ToolButtonCase{&MainWindowModel::BitBtn2, "BitBtn2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolButtons, IconsDifferFromEachOther) {
  ShellFixture f;
  std::vector<QImage> icons;
  for (Action* action : f.form().ToolButtons()) {
    auto* button = f.Find<QToolButton>(QString::fromStdString(action->Name()));
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->icon().isNull()) << action->Name();
    const QImage image = button->icon().pixmap(24, 24).toImage();
    for (const QImage& other : icons) EXPECT_NE(image, other) << action->Name();
    icons.push_back(image);
  }
}

}  // namespace
}  // namespace orovorirur::gui
