#include "qt/ProgressWindow.h"

#include <QVBoxLayout>

namespace orovorirur::gui {

ProgressWindow::ProgressWindow(Window& model, Gauge& gauge)
    : MirroredWindow(model, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      gauge_(new GaugeWidget(gauge, this)) {
  setFixedSize(317, 89);
  gauge_->setFixedSize(281, 25);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(18, 0, 18, 0);
  column->addWidget(gauge_, 0, Qt::AlignCenter);
}

}  // namespace orovorirur::gui
