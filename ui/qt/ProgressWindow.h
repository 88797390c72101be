#pragma once
// TForm3: a small tool window with the gauge, shown while a long operation runs. It has no close
// box: the operation closes it.

#include "qt/GaugeWidget.h"
#include "qt/MirroredWindow.h"

namespace orovorirur::gui {

class ProgressWindow : public MirroredWindow {
 public:
  ProgressWindow(Window& model, Gauge& gauge);

  GaugeWidget& Gauge1() const { return *gauge_; }

 private:
  GaugeWidget* gauge_;
};

}  // namespace orovorirur::gui
