#pragma once
// Menu shortcuts take precedence over a focused text field's own use of the same keys: Ctrl+A
// runs "Write All" rather than selecting the text of the field that has the focus.

#include <QObject>
#include <QWidget>

namespace orovorirur::gui {

class MenuShortcutsFirst : public QObject {
 public:
  // Watches every text field of `window` for keys that one of its actions claims.
  explicit MenuShortcutsFirst(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
};

}  // namespace orovorirur::gui
