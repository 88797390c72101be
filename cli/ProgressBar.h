#pragma once
// The progress window as a bar on stderr: what is being done in the command line's words, bar
// and percentage, redrawn while the window is shown, and only when stderr is a terminal (a log
// file gets no control characters). Each stage (writing, then verifying) keeps its own line.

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

  // "writing flash [#####.....]  50%".
  static std::string Line(const std::string& words, int percent);
  // The progress window's caption in the command line's words: "Write Falsh" is
  // "writing flash"; a caption it does not know stays as it is.
  static std::string Words(const std::string& caption);

 private:
  void Update();

  const Window& window_;
  const Gauge& gauge_;
  Console& console_;
  bool shown_ = false;
  std::string caption_;
  std::string drawn_;
};

}  // namespace orovorirur::cli
