#pragma once
// MainMenu1: the model's menus with their separators, then "About" as a top-level item.

#include <QMenuBar>

#include "ui/MainWindowModel.h"

namespace orovorirur::gui {

void BuildMainMenu(QMenuBar& bar, MainWindowModel& form);

}  // namespace orovorirur::gui
