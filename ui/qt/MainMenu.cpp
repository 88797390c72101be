#include "qt/MainMenu.h"

#include "qt/Mirror.h"

namespace orovorirur::gui {

void BuildMainMenu(QMenuBar& bar, MainWindowModel& form) {
  bar.setObjectName(QStringLiteral("MainMenu1"));
  for (const auto& menu : form.MainMenu1()) {
    QMenu* qmenu = bar.addMenu(QString::fromStdString(menu.title));
    for (Action* item : menu.items) {
      if (item == nullptr) {
        qmenu->addSeparator();
        continue;
      }
      auto* action = new QAction(qmenu);
      MirrorAction(*action, *item);
      qmenu->addAction(action);
    }
  }
  auto* about = new QAction(&bar);
  MirrorAction(*about, form.About1);
  bar.addAction(about);
}

}  // namespace orovorirur::gui
