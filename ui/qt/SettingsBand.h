#pragma once
// Panel2: the "Device", "Flash Lock Bits " and "Fuse " groups side by side.

#include <QWidget>

#include "ui/MainWindowModel.h"

namespace orovorirur::gui {

QWidget* BuildSettingsBand(MainWindowModel& form, QWidget* parent);

}  // namespace orovorirur::gui
