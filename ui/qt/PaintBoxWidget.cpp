#include "qt/PaintBoxWidget.h"

#include <QPainter>

#include "qt/Mirror.h"

namespace orovorirur::gui {

namespace {
const QColor kFace(0x00, 0x80, 0x00);  // clGreen
}  // namespace

PaintBoxWidget::PaintBoxWidget(PaintBox& model, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Image1"));
  setFixedSize(model.width, model.height);
  Follow(model.Changed, *this, [&model](PaintBoxWidget& widget) {
    const auto& pixels = model.Pixels();
    if (pixels.empty()) return;
    QImage image(model.width, model.height, QImage::Format_RGB32);
    for (int y = 0; y < model.height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < model.width; ++x) {
        line[x] = 0xFF000000u | pixels[static_cast<std::size_t>(y * model.width + x)];
      }
    }
    widget.SetImage(std::move(image));
  });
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
