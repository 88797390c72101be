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
  MirroredWindow(Window& model, Qt::WindowFlags flags);

  Window& Model() const { return model_; }
  // Each time it shows, it centres itself over `anchor` (the main window) while that is visible.
  void CenterOver(QWidget* anchor) { anchor_ = anchor; }

 signals:
  // The window was hidden by the program or closed by the user (not minimised).
  void Hidden();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Window& model_;
  QPointer<QWidget> anchor_;
};

}  // namespace orovorirur::gui
