#include "cli/ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace orovorirur::cli {

namespace {

constexpr int kBarWidth = 40;

struct Stage {
  std::string_view caption;
  std::string_view words;
};

// The captions the core's transfers give their progress window.
constexpr Stage kStages[] = {
    {"Read Falsh", "reading flash"},     {"Write Falsh", "writing flash"},
    {"Verify Falsh", "verifying flash"}, {"Read Eeprom", "reading EEPROM"},
    {"Write Eeprom", "writing EEPROM"},  {"Verify Eeprom", "verifying EEPROM"},
};

// The 24Cxx captions around the chip's name: "Read: 24C02 Eeprom", "Write:24C02 Eeprom",
// "Verifu Eeprom:24C02".
struct ChipStage {
  std::string_view before;
  std::string_view after;
  std::string_view words;
};
constexpr ChipStage kChipStages[] = {
    {"Read: ", " Eeprom", "reading the "},
    {"Write:", " Eeprom", "writing the "},
    {"Verifu Eeprom:", "", "verifying the "},
};

}  // namespace

std::string ProgressBar::Words(const std::string& caption) {
  for (const Stage& stage : kStages) {
    if (caption == stage.caption) return std::string(stage.words);
  }
  const std::string_view text = caption;
  for (const ChipStage& stage : kChipStages) {
    if (text.size() > stage.before.size() + stage.after.size() && text.starts_with(stage.before) &&
        text.ends_with(stage.after)) {
      const std::string_view chip =
          text.substr(stage.before.size(), text.size() - stage.before.size() - stage.after.size());
      return std::string(stage.words) + std::string(chip);
    }
  }
  return caption;
}

ProgressBar::ProgressBar(Window& window, Gauge& gauge, Console& console)
    : window_(window), gauge_(gauge), console_(console) {
  if (!console_.ErrIsTerminal()) return;
  window.Changed.Connect([this] { Update(); });
  gauge.Changed.Connect([this] { Update(); });
}

std::string ProgressBar::Line(const std::string& words, int percent) {
  percent = std::clamp(percent, 0, 100);
  const int filled = percent * kBarWidth / 100;
  char number[8];
  std::snprintf(number, sizeof number, "%3d%%", percent);
  return words + " [" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " + number;
}

void ProgressBar::Update() {
  if (!window_.Visible()) {
    if (shown_) console_.EndProgress();
    shown_ = false;
    drawn_.clear();
    return;
  }
  // A new stage in the same window starts a line of its own; the last one stays as it ended.
  if (shown_ && window_.Caption() != caption_) {
    console_.EndProgress();
    drawn_.clear();
  }
  shown_ = true;
  caption_ = window_.Caption();
  std::string line = Line(Words(caption_), gauge_.Percent());
  if (line == drawn_) return;
  console_.DrawProgress(line);
  drawn_ = std::move(line);
}

}  // namespace orovorirur::cli
