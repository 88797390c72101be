#pragma once
// Image1: a fixed 201x97 surface. It shows a plain green face until it is given a picture.

#include <QImage>
#include <QWidget>

#include "ui/Controls.h"

namespace orovorirur::gui {

class PaintBoxWidget : public QWidget {
 public:
  PaintBoxWidget(const PaintBox& model, QWidget* parent);

  // Replaces the picture and repaints; a null image brings back the plain face.
  void SetImage(QImage image);
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

}  // namespace orovorirur::gui
