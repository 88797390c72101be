// Picking a chip in the tool strip's list switches the window between the microcontroller and a
// 24Cxx: the settings band and the AVR tool buttons show or hide, the AVR menu items grey out.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QToolButton>

#include "ShellFixture.h"

namespace orovorirur::gui {
namespace {

using testing::ShellFixture;

const QStringList kAvrButtons{"cbReadFl", "cbReadEE", "cbFlWr", "cbEEwr", "cbErase", "cbFuseBit"};
const QStringList kSharedButtons{"cbReadAll", "cbWriteAll", "BitBtn2"};  // always shown
// Enabled only for the microcontroller.
const QStringList kAvrOnlyButtons{"BitBtn2"};
const QStringList kAvrItems{"ReadFlash1",
                            "ReadEeprom1",
                            "WriteFlash1",
                            "WriteEeprom1",
                            "VerifuProgramFlash1",
                            "VerifuProgramEeprom1",
                            "SecurityAndConfigurationBits1",
                            "WriteConfigurationBits1",
                            "EraseChip1"};
const QStringList kSharedItems{"ReadAll1", "VreifyAll1", "WriteAll1"};

void Pick(ShellFixture& f, int index) {
  auto* chip = f.Find<QComboBox>(QStringLiteral("cbChip"));
  ASSERT_NE(chip, nullptr);
  chip->setCurrentIndex(index);
  emit chip->activated(index);  // what a pick in the drop-down sends
  // The tool strip lays its buttons out anew when the window next handles its events.
  QApplication::processEvents();
}

// The window as a user sees it, for one mode.
void ExpectMode(ShellFixture& f, bool avr) {
  auto* band = f.Find<QWidget>(QStringLiteral("Panel2"));
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->isVisible(), avr);
  for (const QString& name : kAvrButtons) {
    auto* button = f.Find<QToolButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    EXPECT_EQ(button->isVisible(), avr) << name.toStdString();
  }
  for (const QString& name : kSharedButtons) {
    EXPECT_TRUE(f.Find<QToolButton>(name)->isVisible()) << name.toStdString();
  }
  for (const QString& name : kAvrOnlyButtons) {
    EXPECT_EQ(f.Find<QToolButton>(name)->isEnabled(), avr) << name.toStdString();
  }
  for (const QString& name : kAvrItems) {
    const auto actions = f.main().findChildren<QAction*>(name);
    ASSERT_FALSE(actions.isEmpty()) << name.toStdString();
    for (const QAction* action : actions) EXPECT_EQ(action->isEnabled(), avr) << name.toStdString();
  }
  for (const QString& name : kSharedItems) {
    for (const QAction* action : f.main().findChildren<QAction*>(name)) {
      EXPECT_TRUE(action->isEnabled() && action->isVisible()) << name.toStdString();
    }
  }
}

TEST(ChipSelection, PickingA24C08AndTheATmega8AgainSwitchesTheWindow) {
  ShellFixture f;
  f.shell->Show();
  ExpectMode(f, true);
  Pick(f, 4);
  EXPECT_EQ(f.form().cbChip.Text(), "24C08");
  ExpectMode(f, false);
  Pick(f, 0);
  ExpectMode(f, true);
}

}  // namespace
}  // namespace orovorirur::gui
