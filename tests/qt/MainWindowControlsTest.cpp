// Every named control exists in its window with the model's captions, hints and shortcuts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "ShellFixture.h"

namespace orovorirur::gui {
namespace {

using testing::ShellFixture;

struct ControlCase {
  const char* window;      // the top-level window's object name
  const char* name;        // the control's object name
  const char* class_name;  // what it must be (or derive from)
  const char* property;
  QVariant expected;
};

std::vector<ControlCase> ControlCases() {
  const QString title = QStringLiteral("ZuvivaDar Orovorirur");
  return {
      {"Form1", "Form1", "QMainWindow", "windowTitle", title},
      {"Form1", "Form1", "QMainWindow", "size", QSize(703, 582)},
      {"Form1", "MainMenu1", "QMenuBar", "visible", true},
      {"Form1", "cbReadAll", "QAction", "toolTip", "Read All"},
      {"Form1", "cbReadFl", "QAction", "toolTip", "Read Flash"},
      {"Form1", "cbReadEE", "QAction", "toolTip", "Read Eeprom"},
      {"Form1", "cbWriteAll", "QAction", "toolTip", "Write All"},
      {"Form1", "cbFlWr", "QAction", "toolTip", "Write Flash"},
      {"Form1", "cbEEwr", "QAction", "toolTip", "Write Eeprom"},
      {"Form1", "cbErase", "QAction", "toolTip", "Erase"},
      {"Form1", "cbFuseBit", "QAction", "toolTip", "Read Confygrasion"},
      {"Form1", "BitBtn2", "QAction", "toolTip", "Read Confygrasion"},
      {"Form1", "cbReadAll", "QToolButton", "toolTip", "Read All"},
      {"Form1", "cbErase", "QToolButton", "toolTip", "Erase"},
      {"Form1", "BitBtn2", "QToolButton", "toolTip", "Read Confygrasion"},
      {"Form1", "cbChip", "QComboBox", "currentText", "ATmega8"},
      {"Form1", "cbChip", "QComboBox", "editable", false},
      {"Form1", "cbPort", "QComboBox", "currentText", "/dev/ttyUSB0"},
      {"Form1", "cbPort", "QComboBox", "enabled", true},
      {"Form1", "Panel2", "QFrame", "visible", true},
      {"Form1", "GroupBox2", "QGroupBox", "title", "Device"},
      {"Form1", "GroupBox2", "QGroupBox", "width", 152},
      {"Form1", "GroupBox5", "QGroupBox", "title", "Flash Lock Bits "},
      {"Form1", "GroupBox5", "QGroupBox", "width", 128},
      {"Form1", "GroupBox4", "QGroupBox", "title", "Fuse "},
      {"Form1", "Avrisp", "QLineEdit", "readOnly", true},
      {"Form1", "Swver", "QLineEdit", "readOnly", true},
      {"Form1", "Signature", "QLineEdit", "readOnly", true},
      {"Form1", "Calibration", "QLineEdit", "readOnly", true},
      {"Form1", "LB1", "QCheckBox", "text", "No Protect"},
      {"Form1", "LB2", "QCheckBox", "text", "Prag Disable"},
      {"Form1", "BLB01", "QCheckBox", "text", "BootLock01"},
      {"Form1", "BLB02", "QCheckBox", "text", "BootLock02"},
      {"Form1", "BLB11", "QCheckBox", "text", "BootLock11"},
      {"Form1", "BLB12", "QCheckBox", "text", "BootLock12"},
      {"Form1", "cbCksel", "QComboBox", "currentText", "IntRCosc,Frequency 1MHz"},
      {"Form1", "cbStartUp", "QComboBox", "currentText", "Startup: 6 CK"},
      {"Form1", "cbBoden", "QComboBox", "currentText", "No Boden"},
      {"Form1", "Bootsz0", "QCheckBox", "text", "BOOTSZ0"},
      {"Form1", "Bootsz0", "QCheckBox", "checked", true},
      {"Form1", "Bootsz1", "QCheckBox", "text", "BOOTSZ1"},
      {"Form1", "Bootsz1", "QCheckBox", "checked", true},
      {"Form1", "Bootrst", "QCheckBox", "text", "BOOTRST"},
      {"Form1", "Ckopt", "QCheckBox", "text", "CKOPT"},
      {"Form1", "Eesave", "QCheckBox", "text", "EESAVE"},
      {"Form1", "Rstdis", "QCheckBox", "text", "RSTDIS"},
      {"Form1", "Rstdis", "QCheckBox", "enabled", false},
      {"Form1", "Spien", "QCheckBox", "text", "SPIEN"},
      {"Form1", "Spien", "QCheckBox", "enabled", false},
      {"Form1", "Spien", "QCheckBox", "checked", true},
      {"Form1", "Wdton", "QCheckBox", "text", "WDTON"},
      {"Form1", "CheckBox1", "QCheckBox", "text", "Scope"},
      {"Form1", "BitBtn1", "QPushButton", "text", "BitBtn1"},
      {"Form1", "Panel3", "QFrame", "visible", true},
      {"Form1", "Image1", "QWidget", "size", QSize(201, 97)},
      {"Form1", "GroupBox3", "QGroupBox", "title", "Edit"},
      {"Form1", "lbReadData", "QListWidget", "enabled", true},
      {"Form1", "StatusBar", "QStatusBar", "visible", true},
      {"Form1", "OpenFlashFile1", "QAction", "text", "Open Program (Flash) File"},
      {"Form1", "OpenEepromFile1", "QAction", "text", "Open Program (Eeprom) File"},
      {"Form1", "SaveAsFile1", "QAction", "text", "Save File As"},
      {"Form1", "SaveEepromRead1", "QAction", "text", "Save EEPROM Read As"},
      {"Form1", "Exit1", "QAction", "text", "Exit"},
      {"Form1", "Flash1", "QAction", "text", "Flash"},
      {"Form1", "Eeprom1", "QAction", "text", "Eeprom"},
      {"Form1", "ReadAll1", "QAction", "text", "ReadAll"},
      {"Form1", "ReadFlash1", "QAction", "text", "Read Program (Flash)"},
      {"Form1", "ReadFlash1", "QAction", "shortcut", "Ctrl+R"},
      {"Form1", "ReadEeprom1", "QAction", "text", "Read Data (Eeprom)"},
      {"Form1", "ReadEeprom1", "QAction", "shortcut", "Ctrl+D"},
      {"Form1", "VreifyAll1", "QAction", "text", "VerifyAll"},
      {"Form1", "VerifuProgramFlash1", "QAction", "text", "Verify Program Flash"},
      {"Form1", "VerifuProgramEeprom1", "QAction", "text", "Verify Program Eeprom"},
      {"Form1", "WriteAll1", "QAction", "text", "Write All"},
      {"Form1", "WriteAll1", "QAction", "shortcut", "Ctrl+A"},
      {"Form1", "WriteFlash1", "QAction", "text", "Write Program (Flash)"},
      {"Form1", "WriteFlash1", "QAction", "shortcut", "Ctrl+W"},
      {"Form1", "WriteEeprom1", "QAction", "text", "Write Data (Eeprom)"},
      {"Form1", "WriteEeprom1", "QAction", "shortcut", "Ctrl+E"},
      {"Form1", "SecurityAndConfigurationBits1", "QAction", "text", "Read Configuration Bits"},
      {"Form1", "WriteConfigurationBits1", "QAction", "text", "Write Configuration Bits"},
      {"Form1", "EraseChip1", "QAction", "text", "Erase Chip"},
      {"Form1", "About1", "QAction", "text", "About"},
      {"TForm2", "TForm2", "QWidget", "windowTitle", "EditHex"},
      {"TForm2", "TForm2", "QWidget", "size", QSize(628, 500)},
      {"TForm2", "Panel1", "QFrame", "frameShape", int(QFrame::Panel)},
      {"TForm2", "ListBox1", "QListWidget", "enabled", true},
      {"TForm3", "TForm3", "QWidget", "windowTitle", "Read Flash to Bufer"},
      // Taller than its 317 x 89 design by the row of its Stop button.
      {"TForm3", "TForm3", "QWidget", "size", QSize(317, 120)},
      {"TForm3", "StopButton", "QPushButton", "text", "Stop"},
      {"TForm3", "Gauge1", "QWidget", "size", QSize(281, 25)},
      {"TForm4", "TForm4", "QWidget", "windowTitle", "About"},
      {"TForm4", "TForm4", "QWidget", "size", QSize(344, 222)},
      {"TForm6", "TForm6", "QWidget", "windowTitle", "Eeprom"},
      {"TForm6", "TForm6", "QWidget", "size", QSize(658, 500)},
      {"TForm6", "Panel1", "QFrame", "frameShape", int(QFrame::Panel)},
      {"TForm6", "GroupBox1", "QGroupBox", "title", "Edit Eeprom"},
      {"TForm6", "ListBox1", "QListWidget", "enabled", true},
  };
}

QWidget* WindowNamed(Shell& shell, const QString& name) {
  const std::vector<QWidget*> windows{&shell.Main(), &shell.FlashView(), &shell.Progress(),
                                      &shell.About(), &shell.EepromView()};
  for (QWidget* window : windows) {
    if (window->objectName() == name) return window;
  }
  return nullptr;
}

// QObject::findChild does not look at the object itself.
QObject* FindNamed(QWidget& window, const QString& name, const char* className) {
  if (window.objectName() == name && window.inherits(className)) return &window;
  for (QObject* child : window.findChildren<QObject*>(name)) {
    if (child->inherits(className)) return child;
  }
  return nullptr;
}

QVariant Comparable(QVariant value) {
  // Menu texts carry their Alt keys ("&Read Program (Flash)"); the caption is what shows.
  if (value.typeId() == QMetaType::QString && value.toString().contains(u'&')) {
    QString text = value.toString();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
  }
  if (value.typeId() == QMetaType::QKeySequence) {
    return value.value<QKeySequence>().toString(QKeySequence::PortableText);
  }
  if (value.typeId() == QMetaType::Int || value.metaType().flags() & QMetaType::IsEnumeration) {
    return value.toInt();
  }
  return value;
}

class ControlTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlTest, HasItsCaptionsAndState) {
  const ControlCase& c = GetParam();
  ShellFixture f;
  f.shell->Show();
  QWidget* window = WindowNamed(*f.shell, QString::fromUtf8(c.window));
  ASSERT_NE(window, nullptr);
  QObject* control = FindNamed(*window, QString::fromUtf8(c.name), c.class_name);
  ASSERT_NE(control, nullptr) << c.name << " is not a " << c.class_name << " in " << c.window;
  const QVariant actual = Comparable(control->property(c.property));
  ASSERT_TRUE(actual.isValid()) << c.name << " has no property " << c.property;
  const QVariant expected = Comparable(c.expected);
  EXPECT_EQ(actual, expected) << c.name << "." << c.property << " is "
                              << actual.toString().toStdString() << ", expected "
                              << expected.toString().toStdString();
}

std::string CaseName(const ::testing::TestParamInfo<ControlCase>& info) {
  std::string name = std::string(info.param.window) + "_" + info.param.name + "_" +
                     info.param.class_name + "_" + info.param.property;
  std::erase_if(name,
                [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)) && ch != '_'; });
  return name;
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlTest, ::testing::ValuesIn(ControlCases()), CaseName);

// The same from the model's side: whatever the model lists has a widget that shows it.
TEST(ModelControls, EveryModelControlHasItsWidget) {
  ShellFixture f;
  MainWindowModel& form = f.form();
  for (Action* action : form.ToolButtons()) {
    const QString name = QString::fromStdString(action->Name());
    EXPECT_NE(f.Find<QAction>(name), nullptr) << action->Name();
    EXPECT_NE(f.Find<QToolButton>(name), nullptr) << action->Name();
  }
  std::vector<CheckBox*> boxes = form.LockBoxes();
  for (auto* box : form.FuseBoxesLeft()) boxes.push_back(box);
  for (auto* box : form.FuseBoxesMiddle()) boxes.push_back(box);
  boxes.push_back(&form.CheckBox1);
  for (CheckBox* box : boxes) {
    auto* widget = f.Find<QCheckBox>(QString::fromStdString(box->Name()));
    ASSERT_NE(widget, nullptr) << box->Name();
    EXPECT_EQ(widget->text().toStdString(), box->Caption());
    EXPECT_EQ(widget->isChecked(), box->Checked()) << box->Name();
    EXPECT_EQ(widget->isEnabled(), box->Enabled()) << box->Name();
  }
  for (ComboBox* combo :
       {&form.cbChip, &form.cbPort, &form.cbCksel, &form.cbStartUp, &form.cbBoden}) {
    auto* widget = f.Find<QComboBox>(QString::fromStdString(combo->Name()));
    ASSERT_NE(widget, nullptr) << combo->Name();
    std::vector<std::string> items;
    for (int i = 0; i < widget->count(); ++i) items.push_back(widget->itemText(i).toStdString());
    EXPECT_EQ(items, combo->Items()) << combo->Name();
    EXPECT_EQ(widget->currentIndex(), combo->ItemIndex()) << combo->Name();
  }
  for (TextField* field : {&form.Avrisp, &form.Swver, &form.Signature, &form.Calibration}) {
    EXPECT_NE(f.Find<QLineEdit>(QString::fromStdString(field->Name())), nullptr) << field->Name();
  }
}

TEST(ModelControls, ToolStripKeepsTheModelsOrder) {
  ShellFixture f;
  auto* bar = f.main().findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isMovable());
  std::vector<std::string> shown;
  for (QAction* action : bar->actions()) {
    if (!action->objectName().isEmpty()) shown.push_back(action->objectName().toStdString());
  }
  std::vector<std::string> expected;
  for (Action* action : f.form().ToolButtons()) expected.push_back(action->Name());
  EXPECT_EQ(shown, expected);
}

TEST(ModelControls, MenusFollowTheModelsLayoutWithAboutLast) {
  ShellFixture f;
  auto* bar = f.Find<QMenuBar>(QStringLiteral("MainMenu1"));
  ASSERT_NE(bar, nullptr);
  const auto menus = f.form().MainMenu1();
  const QList<QAction*> top = bar->actions();
  ASSERT_EQ(top.size(), static_cast<qsizetype>(menus.size() + 1));
  for (std::size_t m = 0; m < menus.size(); ++m) {
    // Each menu has its Alt key: "&File".
    EXPECT_EQ(top[m]->text().toStdString(), "&" + menus[m].title);
    QMenu* menu = top[m]->menu();
    ASSERT_NE(menu, nullptr) << menus[m].title;
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(menus[m].items.size())) << menus[m].title;
    for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
      const Action* item = menus[m].items[i];
      if (item == nullptr) {
        EXPECT_TRUE(items[i]->isSeparator()) << menus[m].title << " item " << i;
      } else {
        EXPECT_EQ(items[i]->objectName().toStdString(), item->Name());
      }
    }
  }
  EXPECT_EQ(top.back()->objectName(), QStringLiteral("About1"));
  EXPECT_EQ(top.back()->menu(), nullptr) << "About runs directly";
}

TEST(ModelControls, DeviceLabelsAndTheOscLabelWithItsAltKey) {
  ShellFixture f;
  auto* device = f.Find<QGroupBox>(QStringLiteral("GroupBox2"));
  ASSERT_NE(device, nullptr);
  QStringList captions;
  for (QLabel* label : device->findChildren<QLabel*>()) captions.append(label->text());
  EXPECT_EQ(captions, (QStringList{"SWID", "SW.V", "SIGN", "CAL.B"}));

  auto* fuse = f.Find<QGroupBox>(QStringLiteral("GroupBox4"));
  ASSERT_NE(fuse, nullptr);
  const QList<QLabel*> labels = fuse->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  // Alt+O (the underlined letter) goes to the clock list.
  EXPECT_EQ(labels[0]->text(), QStringLiteral("&Osc"));
  ASSERT_NE(labels[0]->buddy(), nullptr);
  EXPECT_EQ(labels[0]->buddy()->objectName(), QStringLiteral("cbCksel"));
}

TEST(ModelControls, OnlyTheMainWindowShowsAtStartUp) {
  ShellFixture f;
  f.shell->Show();
  EXPECT_TRUE(f.main().isVisible());
  EXPECT_FALSE(f.shell->FlashView().isVisible());
  EXPECT_FALSE(f.shell->Progress().isVisible());
  EXPECT_FALSE(f.shell->About().isVisible());
  EXPECT_FALSE(f.shell->EepromView().isVisible());
}

struct WindowFlagsCase {
  const char* window;
  bool close_button;
  bool system_menu;
  bool minimise_maximise;
};

class WindowFlagsTest : public ::testing::TestWithParam<WindowFlagsCase> {};

TEST_P(WindowFlagsTest, TitleBarButtons) {
  const WindowFlagsCase& c = GetParam();
  ShellFixture f;
  QWidget* window = WindowNamed(*f.shell, QString::fromUtf8(c.window));
  ASSERT_NE(window, nullptr);
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close_button);
  EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), c.system_menu);
  EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimise_maximise);
  EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.minimise_maximise);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowFlagsTest,
                         ::testing::Values(WindowFlagsCase{"TForm2", true, true, false},
                                           WindowFlagsCase{"TForm3", false, false, false},
                                           WindowFlagsCase{"TForm4", true, true, false},
                                           WindowFlagsCase{"TForm6", true, true, true}),
                         [](const auto& info) { return std::string(info.param.window); });

}  // namespace
}  // namespace orovorirur::gui
