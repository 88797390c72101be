#include "qt/MenuShortcutsFirst.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace orovorirur::gui {

MenuShortcutsFirst::MenuShortcutsFirst(QWidget& window) : QObject(&window), window_(window) {
  for (QLineEdit* field : window.findChildren<QLineEdit*>()) field->installEventFilter(this);
}

bool MenuShortcutsFirst::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
  for (const QAction* action : window_.findChildren<QAction*>()) {
    if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed) {
      event->ignore();  // not claimed by the field: the shortcut map takes it
      return true;
    }
  }
  return false;
}

}  // namespace orovorirur::gui
