#pragma once
// TForm3: a small tool window with the gauge and a Stop button, shown while a long operation
// runs. Stop, Escape and closing the window all stop the operation at its next transaction; the
// operation closes the window when it ends. The window stays usable while the program disables
// its windows.

#include "win32/ChildWindow.h"

namespace orovorirur::win32gui {

class ProgressWindow final : public ChildWindow {
 public:
  ProgressWindow(Window& model, Gauge& gauge, Action& stop, ErrorGuard& guard, HWND owner);

  HWND Gauge1() const { return gauge_; }
  HWND StopButton() const { return stop_button_; }

  // The gauge's picture in `area`: the bar filled from the left in navy on white in proportion
  // to the progress, the percentage centred, in the opposite colour over each part.
  static void PaintGauge(HDC dc, const RECT& area, const Gauge& gauge);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Layout() override;

 private:
  Gauge& gauge_model_;
  HWND gauge_ = nullptr;
  HWND stop_button_ = nullptr;
};

}  // namespace orovorirur::win32gui
