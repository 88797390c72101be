#include "qt/PaintBoxWidget.h"

#include <QPainter>

namespace orovorirur::gui {

namespace {
const QColor kFace(0x00, 0x80, 0x00);  // clGreen
}  // namespace

PaintBoxWidget::PaintBoxWidget(const PaintBox& model, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Image1"));
  setFixedSize(model.width, model.height);
}

void PaintBoxWidget::SetImage(QImage image) {
  image_ = std::move(image);
  update();
}

void PaintBoxWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (image_.isNull()) {
    painter.fillRect(rect(), kFace);
  } else {
    painter.drawImage(rect(), image_);
  }
}

}  // namespace orovorirur::gui
