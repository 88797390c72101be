#include "qt/ToolStrip.h"

#include <QToolButton>

#include "qt/DropDownComboBox.h"
#include "qt/Mirror.h"
#include "qt/ToolIcons.h"

namespace orovorirur::gui {

namespace {

void AddList(QToolBar& bar, ComboBox& model, int width) {
  auto* combo = new DropDownComboBox(&bar);
  MirrorComboBox(*combo, model);
  combo->setMinimumWidth(width);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // A tool strip shows or hides its widgets through their actions.
  QAction* holder = bar.addWidget(combo);
  Follow(model.Changed, *holder, [&model](QAction& a) { a.setVisible(model.Visible()); });
}

}  // namespace

QToolBar* BuildToolStrip(QMainWindow& window, MainWindowModel& form) {
  auto* bar = new QToolBar(&window);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(24, 24));
  bar->setContextMenuPolicy(Qt::PreventContextMenu);
  for (Action* model : form.ToolButtons()) {
    auto* action = new QAction(ToolIcon(model->Name()), QString(), bar);
    MirrorAction(*action, *model);
    bar->addAction(action);
    // The button carries the control's name too, so it can be found as a widget.
    bar->widgetForAction(action)->setObjectName(action->objectName());
  }
  bar->addSeparator();
  AddList(*bar, form.cbChip, 90);
  bar->addSeparator();
  AddList(*bar, form.cbPort, 140);
  window.addToolBar(Qt::TopToolBarArea, bar);
  return bar;
}

}  // namespace orovorirur::gui
