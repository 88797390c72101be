#pragma once
// The tool strip: a button per command with its icon and hint, then the chip and port lists.

#include <QMainWindow>
#include <QToolBar>

#include "ui/MainWindowModel.h"

namespace orovorirur::gui {

QToolBar* BuildToolStrip(QMainWindow& window, MainWindowModel& form);

}  // namespace orovorirur::gui
