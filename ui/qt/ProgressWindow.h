#pragma once
// TForm3: a small tool window with the gauge and a Stop button, shown while a long operation
// runs. Stop, Escape and closing the window all stop the operation at its next transaction; the
// operation closes the window when it ends. The window stays usable while the program disables
// its windows: only the gauge follows that.

#include <QPushButton>

#include "qt/GaugeWidget.h"
#include "qt/MirroredWindow.h"

namespace orovorirur::gui {

class ProgressWindow : public MirroredWindow {
 public:
  ProgressWindow(Window& model, Gauge& gauge, Action& stop);

  GaugeWidget& Gauge1() const { return *gauge_; }
  QPushButton& StopButton() const { return *stop_button_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Action& stop_;
  GaugeWidget* gauge_;
  QPushButton* stop_button_;
};

}  // namespace orovorirur::gui
