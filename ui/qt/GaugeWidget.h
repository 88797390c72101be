#pragma once
// Gauge1: a horizontal bar filled from the left in proportion to progress/maximum, with the
// model's percentage text centred on it.

#include <QWidget>

#include "ui/Controls.h"

namespace orovorirur::gui {

class GaugeWidget : public QWidget {
 public:
  GaugeWidget(Gauge& model, QWidget* parent);

  // The text the bar shows.
  QString DisplayedText() const;
  // Width in pixels of the filled part for the current model state.
  int FilledWidth() const;

  QSize sizeHint() const override { return {281, 25}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Gauge& model_;
};

}  // namespace orovorirur::gui
