#pragma once
// The progress window as a bar on stderr: caption, bar and percentage, redrawn while the window
// is shown, and only when stderr is a terminal (a log file gets no control characters).

#include <string>

#include "cli/Console.h"
#include "ui/Controls.h"

namespace orovorirur::cli {

class ProgressBar {
 public:
  // Observes the window and its gauge; they keep calling this, so it must outlive them.
  ProgressBar(Window& window, Gauge& gauge, Console& console);
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // "Caption [#####.....]  50%".
  static std::string Line(const std::string& caption, int percent);

 private:
  void Update();

  const Window& window_;
  const Gauge& gauge_;
  Console& console_;
  bool shown_ = false;
  std::string drawn_;
};

}  // namespace orovorirur::cli
