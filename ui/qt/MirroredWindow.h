#pragma once
// A top-level window that mirrors a model Window: caption, enabled, shown or hidden. A user close
// closes the model window too. The buffer views, the progress window and About derive from it.

#include <QPointer>
#include <QWidget>

#include "ui/Controls.h"

namespace orovorirur::gui {

class MirroredWindow : public QWidget {
  Q_OBJECT

 public:
  // `followEnabled` false: the window stays enabled whatever the model says (a window with a
  // button that must work while the program disables its windows).
  MirroredWindow(Window& model, Qt::WindowFlags flags, bool followEnabled = true);

  Window& Model() const { return model_; }
  // Each time it shows, it centres itself over `anchor` (the main window) while that is visible.
  void CenterOver(QWidget* anchor) { anchor_ = anchor; }
  // What Escape does in the window (a key its controls leave unused); nothing when unset.
  void OnEscape(Action& action) { escape_ = &action; }

 signals:
  // The window was hidden by the program or closed by the user (not minimised).
  void Hidden();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Window& model_;
  QPointer<QWidget> anchor_;
  Action* escape_ = nullptr;
};

}  // namespace orovorirur::gui
