#include "cli/ProgressBar.h"

#include <algorithm>
#include <cstdio>

namespace orovorirur::cli {

namespace {
constexpr int kBarWidth = 40;
}  // namespace

ProgressBar::ProgressBar(Window& window, Gauge& gauge, Console& console)
    : window_(window), gauge_(gauge), console_(console) {
  if (!console_.ErrIsTerminal()) return;
  window.Changed.Connect([this] { Update(); });
  gauge.Changed.Connect([this] { Update(); });
}

std::string ProgressBar::Line(const std::string& caption, int percent) {
  percent = std::clamp(percent, 0, 100);
  const int filled = percent * kBarWidth / 100;
  char number[8];
  std::snprintf(number, sizeof number, "%3d%%", percent);
  return caption + " [" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " + number;
}

void ProgressBar::Update() {
  if (!window_.Visible()) {
    if (shown_) console_.EndProgress();
    shown_ = false;
    drawn_.clear();
    return;
  }
  shown_ = true;
  std::string line = Line(window_.Caption(), gauge_.Percent());
  if (line == drawn_) return;
  console_.DrawProgress(line);
  drawn_ = std::move(line);
}

}  // namespace orovorirur::cli
