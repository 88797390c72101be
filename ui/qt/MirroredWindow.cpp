#include "qt/MirroredWindow.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QShowEvent>

#include "qt/GuardedApplication.h"
#include "qt/Mirror.h"

namespace orovorirur::gui {

MirroredWindow::MirroredWindow(Window& model, Qt::WindowFlags flags, bool followEnabled)
    : QWidget(nullptr, flags), model_(model) {
  setObjectName(QString::fromStdString(model.Name()));
  MirrorWindow(*this, model, followEnabled);
}

void MirroredWindow::closeEvent(QCloseEvent* event) {
  model_.Close();
  QWidget::closeEvent(event);
}

void MirroredWindow::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && anchor_ && anchor_->isVisible()) {
    move(anchor_->frameGeometry().center() - frameGeometry().center() + pos());
  }
  QWidget::showEvent(event);
}

void MirroredWindow::keyPressEvent(QKeyEvent* event) {
  if (escape_ != nullptr && event->key() == Qt::Key_Escape &&
      event->modifiers() == Qt::NoModifier) {
    RunGuarded([this] { escape_->Trigger(); });
    return;
  }
  QWidget::keyPressEvent(event);
}

void MirroredWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) emit Hidden();
}

}  // namespace orovorirur::gui
