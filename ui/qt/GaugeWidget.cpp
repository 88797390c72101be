#include "qt/GaugeWidget.h"

#include <QPainter>

#include "qt/Mirror.h"

namespace orovorirur::gui {

namespace {
const QColor kFill(0x00, 0x00, 0x80);  // navy
const QColor kBack(Qt::white);
}  // namespace

GaugeWidget::GaugeWidget(Gauge& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QString::fromStdString(model.Name()));
  Follow(model.Changed, *this, [&model](GaugeWidget& g) {
    g.setEnabled(model.Enabled());
    g.setVisible(model.Visible());
    g.update();
  });
}

QString GaugeWidget::DisplayedText() const {
  return QString::fromStdString(model_.PercentText());
}

int GaugeWidget::FilledWidth() const {
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  const int max = model_.MaxValue();
  if (max <= 0) return 0;
  const long long width = static_cast<long long>(inside.width()) * model_.Progress() / max;
  return static_cast<int>(width);
}

void GaugeWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  const QRect filled(inside.left(), inside.top(), FilledWidth(), inside.height());
  const QRect empty(filled.right() + 1, inside.top(), inside.width() - filled.width(),
                    inside.height());
  painter.fillRect(rect(), Qt::black);  // one-pixel frame
  painter.fillRect(filled, kFill);
  painter.fillRect(empty, kBack);

  // The text takes the opposite colour over each part, so it stays readable as the bar passes.
  QFont font = painter.font();
  font.setBold(true);
  painter.setFont(font);
  const QString text = DisplayedText();
  painter.setClipRect(filled);
  painter.setPen(kBack);
  painter.drawText(inside, Qt::AlignCenter, text);
  painter.setClipRect(empty);
  painter.setPen(kFill);
  painter.drawText(inside, Qt::AlignCenter, text);
}

}  // namespace orovorirur::gui
