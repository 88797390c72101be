#include "qt/ProgressWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "qt/GuardedApplication.h"
#include "qt/Mirror.h"
#include "ui/ShellLayout.h"

namespace orovorirur::gui {

ProgressWindow::ProgressWindow(Window& model, Gauge& gauge, Action& stop)
    : MirroredWindow(model, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
                     /*followEnabled=*/false),
      stop_(stop),
      gauge_(new GaugeWidget(gauge, this)),
      stop_button_(new QPushButton(this)) {
  setFixedSize(layout::kProgressWindow.width, layout::kProgressWindow.height);
  gauge_->setFixedSize(layout::kGauge.width, layout::kGauge.height);
  MirrorButton(*stop_button_, stop);
  Follow(model.Changed, *gauge_, [&model](GaugeWidget& g) { g.setEnabled(model.Enabled()); });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(18, 12, 18, 12);
  column->addWidget(gauge_, 0, Qt::AlignCenter);
  column->addWidget(stop_button_, 0, Qt::AlignCenter);
  OnEscape(stop);
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  // Closed through the window manager: the operation stops, and closes the window as it ends.
  event->ignore();
  RunGuarded([this] { stop_.Trigger(); });
}

}  // namespace orovorirur::gui
