#include "qt/MainMenu.h"

#include "qt/Mirror.h"
#include "ui/Mnemonics.h"

namespace orovorirur::gui {

void BuildMainMenu(QMenuBar& bar, MainWindowModel& form) {
  bar.setObjectName(QStringLiteral("MainMenu1"));
  const auto menus = form.MainMenu1();
  // The menu bar's titles and "About" share one set of Alt keys; each menu's items another.
  std::vector<std::string> titles;
  for (const auto& menu : menus) titles.push_back(menu.title);
  titles.push_back(form.About1.Caption());
  const std::vector<std::string> marked_titles = WithMnemonics(titles);
  for (std::size_t m = 0; m < menus.size(); ++m) {
    QMenu* qmenu = bar.addMenu(QString::fromStdString(marked_titles[m]));
    std::vector<std::string> captions;
    for (const Action* item : menus[m].items) {
      if (item != nullptr) captions.push_back(item->Caption());
    }
    const std::vector<std::string> marked = WithMnemonics(captions);
    std::size_t next = 0;
    for (Action* item : menus[m].items) {
      if (item == nullptr) {
        qmenu->addSeparator();
        continue;
      }
      auto* action = new QAction(qmenu);
      MirrorAction(*action, *item, QString::fromStdString(marked[next++]));
      qmenu->addAction(action);
    }
  }
  auto* about = new QAction(&bar);
  MirrorAction(*about, form.About1, QString::fromStdString(marked_titles.back()));
  bar.addAction(about);
}

}  // namespace orovorirur::gui
