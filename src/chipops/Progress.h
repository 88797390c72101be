#pragma once
// The progress window around a long operation, and the disabled main window during it.

#include <string>

#include "ui/MainWindowModel.h"

namespace orovorirur {

class Progress {
 public:
  explicit Progress(MainWindowModel& form) : form_(form) {}

  // Disables the main window and the progress window for the length of a transfer.
  void DisableWindows() {
    form_.Form1.SetEnabled(false);
    form_.TForm3.SetEnabled(false);
  }
  // Captions the progress window, sets the gauge maximum (and progress 0) and shows it.
  void Begin(std::string caption, int maximum, bool resetProgress = true) {
    form_.TForm3.SetCaption(std::move(caption));
    if (resetProgress) form_.Gauge1.SetProgress(0);
    form_.Gauge1.SetMaxValue(maximum);
    form_.TForm3.Show();
  }
  void Set(int progress) { form_.Gauge1.SetProgress(progress); }
  // A transfer that ran to its end shows a full gauge, however its steps fell.
  void Complete() {
    if (form_.Gauge1.MaxValue() <= 0) form_.Gauge1.SetMaxValue(1);
    form_.Gauge1.SetProgress(form_.Gauge1.MaxValue());
  }
  // Enables both windows again; the progress window stays open.
  void EnableWindows() {
    form_.Form1.SetEnabled(true);
    form_.TForm3.SetEnabled(true);
  }
  // Enables both windows again and closes the progress window.
  void Finish() {
    EnableWindows();
    form_.TForm3.Close();
  }

 private:
  MainWindowModel& form_;
};

}  // namespace orovorirur
