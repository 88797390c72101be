#include "qt/SettingsBand.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <span>

#include "chipops/FuseOptions.h"
#include "qt/Mirror.h"
#include "ui/ShellLayout.h"

namespace orovorirur::gui {

namespace {

using layout::kDeviceGroupWidth;
using layout::kLockGroupWidth;

QGroupBox* NewGroup(const char* name, const char* title, QWidget* parent) {
  auto* group = new QGroupBox(QString::fromUtf8(title), parent);
  group->setObjectName(QString::fromUtf8(name));
  return group;
}

QCheckBox* NewCheckBox(CheckBox& model, QWidget* parent) {
  auto* box = new QCheckBox(parent);
  MirrorCheckBox(*box, model);
  return box;
}

QGroupBox* BuildDeviceGroup(MainWindowModel& form, QWidget* parent) {
  auto* group = NewGroup("GroupBox2", "Device", parent);
  group->setFixedWidth(kDeviceGroupWidth);
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(4);
  const std::pair<const char*, TextField*> rows[] = {{"SWID", &form.Avrisp},
                                                     {"SW.V", &form.Swver},
                                                     {"SIGN", &form.Signature},
                                                     {"CAL.B", &form.Calibration}};
  int row = 0;
  for (const auto& [caption, model] : rows) {
    auto* field = new QLineEdit(group);
    MirrorTextField(*field, *model);
    grid->addWidget(new QLabel(QString::fromUtf8(caption), group), row, 0);
    grid->addWidget(field, row, 1);
    ++row;
  }
  grid->setRowStretch(row, 1);
  return group;
}

QGroupBox* BuildLockGroup(MainWindowModel& form, QWidget* parent) {
  auto* group = NewGroup("GroupBox5", "Flash Lock Bits ", parent);
  group->setFixedWidth(kLockGroupWidth);
  auto* column = new QVBoxLayout(group);
  column->setSpacing(2);
  for (CheckBox* model : form.LockBoxes()) column->addWidget(NewCheckBox(*model, group));
  column->addStretch(1);
  return group;
}

// A list at least as wide as the longest of `items` (all it can ever hold: the start-up list is
// refilled), so that no choice is cut at the window's smallest size.
DropDownComboBox* NewList(ComboBox& model, QWidget* parent,
                          std::initializer_list<std::span<const char* const>> items) {
  auto* combo = new DropDownComboBox(parent);
  MirrorComboBox(*combo, model);
  int widest = 0;
  for (const auto& list : items) {
    for (const char* item : list) {
      widest = std::max(widest, combo->fontMetrics().horizontalAdvance(QString::fromUtf8(item)));
    }
  }
  QStyleOptionComboBox option;
  option.initFrom(combo);
  const QSize fits = combo->style()->sizeFromContents(
      QStyle::CT_ComboBox, &option, QSize(widest, combo->fontMetrics().height()), combo);
  combo->setMinimumWidth(fits.width());
  return combo;
}

// Two columns of fuse bits, then the clock, start-up and brown-out lists with the scope switch
// and BitBtn1 under them.
QGroupBox* BuildFuseGroup(MainWindowModel& form, QWidget* parent) {
  auto* group = NewGroup("GroupBox4", "Fuse ", parent);
  auto* grid = new QGridLayout(group);
  // Tight, so that the lists show their longest choices whole within the window's design width.
  grid->setContentsMargins(4, 4, 3, 4);
  grid->setVerticalSpacing(2);
  grid->setHorizontalSpacing(2);
  int row = 0;
  for (CheckBox* model : form.FuseBoxesLeft())
    grid->addWidget(NewCheckBox(*model, group), row++, 0);
  row = 0;
  for (CheckBox* model : form.FuseBoxesMiddle()) {
    grid->addWidget(NewCheckBox(*model, group), row++, 1);
  }

  // Alt+O goes to the clock list, as the underlined letter says.
  auto* osc = new QLabel(QStringLiteral("&Osc"), group);
  auto* clock = NewList(form.cbCksel, group, {kClockItems});
  osc->setBuddy(clock);
  grid->addWidget(osc, 0, 2, Qt::AlignRight);
  grid->addWidget(clock, 0, 3);
  grid->addWidget(NewList(form.cbStartUp, group, {kClockStartUpItems, kCrystalStartUpItems}), 1, 3);
  grid->addWidget(NewList(form.cbBoden, group, {kBrownOutItems}), 2, 3);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(NewCheckBox(form.CheckBox1, group));
  bottom->addStretch(1);
  auto* button = new QPushButton(group);
  MirrorButton(*button, form.BitBtn1);
  bottom->addWidget(button);
  grid->addLayout(bottom, 3, 3);

  grid->setColumnStretch(3, 1);
  grid->setRowStretch(4, 1);
  return group;
}

}  // namespace

QWidget* BuildSettingsBand(MainWindowModel& form, QWidget* parent) {
  auto* band = new QFrame(parent);
  band->setObjectName(QString::fromStdString(form.Panel2.Name()));
  band->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* row = new QHBoxLayout(band);
  row->setContentsMargins(1, 2, 1, 2);
  row->setSpacing(2);
  row->addWidget(BuildDeviceGroup(form, band));
  row->addWidget(BuildLockGroup(form, band));
  row->addWidget(BuildFuseGroup(form, band), 1);
  MirrorControl(*band, form.Panel2);
  return band;
}

}  // namespace orovorirur::gui
