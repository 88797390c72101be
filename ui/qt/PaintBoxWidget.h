#pragma once
// Image1: a fixed 201x97 surface that shows what the model's paint box holds (the scope trace),
// a plain green face before anything is drawn.

#include <QImage>
#include <QWidget>

#include "ui/Controls.h"

namespace orovorirur::gui {

class PaintBoxWidget : public QWidget {
 public:
  PaintBoxWidget(PaintBox& model, QWidget* parent);

  // Replaces the picture and repaints; a null image brings back the plain face.
  void SetImage(QImage image);
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

}  // namespace orovorirur::gui
