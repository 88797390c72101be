#pragma once
// Toolkit-neutral models of the main window's controls. The logic drives these; the Qt front end
// mirrors them (it connects to Changed and forwards user input to the handlers). Texts are UTF-8.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/Bitmap.h"
#include "ui/ListBox.h"
#include "ui/Signal.h"

namespace orovorirur {

// What every control has: a name (the Qt object name), enabled and visible states.
class Control {
 public:
  explicit Control(std::string name) : name_(std::move(name)) {}
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  const std::string& Name() const { return name_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { Set(enabled_, enabled); }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { Set(visible_, visible); }

  Signal<> Changed;

 protected:
  template <typename T>
  void Set(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    Changed.Emit();
  }

 private:
  std::string name_;
  bool enabled_ = true;
  bool visible_ = true;
};

// A menu item or a tool button: runs its handler when triggered. The handler can be replaced at
// run time (the chip selection points "Read All" at another operation).
class Action : public Control {
 public:
  Action(std::string name, std::string caption, std::string shortcut = {}, std::string hint = {})
      : Control(std::move(name)),
        caption_(std::move(caption)),
        shortcut_(std::move(shortcut)),
        hint_(std::move(hint)) {}

  const std::string& Caption() const { return caption_; }
  const std::string& Shortcut() const { return shortcut_; }  // "Ctrl+R" or empty
  const std::string& Hint() const { return hint_; }

  void SetHandler(std::function<void()> handler) { handler_ = std::move(handler); }
  bool HasHandler() const { return static_cast<bool>(handler_); }
  // What a click, a shortcut or a menu choice does: nothing while disabled or hidden. The
  // handler runs from a copy: it may be replaced while it runs (the chip is picked anew while a
  // serial EEPROM command pumps events).
  void Trigger() const {
    if (!Enabled() || !Visible() || !handler_) return;
    const std::function<void()> running = handler_;
    running();
  }

 private:
  std::string caption_, shortcut_, hint_;
  std::function<void()> handler_;
};

class CheckBox : public Control {
 public:
  CheckBox(std::string name, std::string caption)
      : Control(std::move(name)), caption_(std::move(caption)) {}
  const std::string& Caption() const { return caption_; }
  bool Checked() const { return checked_; }
  // Setting from code never runs OnClick.
  void SetChecked(bool checked) { Set(checked_, checked); }
  // The user toggled the box: the new state, then the click handler.
  void UserToggle(bool checked) {
    SetChecked(checked);
    if (OnClick) OnClick();
  }
  std::function<void()> OnClick;

 private:
  std::string caption_;
  bool checked_ = false;
};

// A pick-only drop-down list.
class ComboBox : public Control {
 public:
  using Control::Control;
  const std::vector<std::string>& Items() const { return items_; }
  void AddItem(std::string item) {
    items_.push_back(std::move(item));
    Changed.Emit();
  }
  void Clear() {
    items_.clear();
    item_index_ = -1;
    Changed.Emit();
  }
  int ItemIndex() const { return item_index_; }
  // Setting from code never runs OnChange.
  void SetItemIndex(int index) {
    Set(item_index_, (index >= 0 && index < static_cast<int>(items_.size())) ? index : -1);
  }
  std::string Text() const { return item_index_ >= 0 ? items_[item_index_] : std::string(); }
  // The user picked an item.
  void UserSelect(int index) {
    SetItemIndex(index);
    if (OnChange) OnChange();
  }
  std::function<void()> OnChange;
  // Runs when the user opens the drop-down, before it shows its items.
  std::function<void()> OnDropDown;

 private:
  std::vector<std::string> items_;
  int item_index_ = -1;
};

// A read-only text field or a status bar.
class TextField : public Control {
 public:
  using Control::Control;
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { Set(text_, std::move(text)); }

 private:
  std::string text_;
};

// A window: caption, shown or hidden, enabled as a whole.
class Window : public Control {
 public:
  Window(std::string name, std::string caption)
      : Control(std::move(name)), caption_(std::move(caption)) {
    SetVisible(false);
  }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { Set(caption_, std::move(caption)); }
  void Show() { SetVisible(true); }
  void Close() { SetVisible(false); }

 private:
  std::string caption_;
};

// A horizontal bar gauge with minimum 0. Progress outside [0, maximum] is clamped; observers are
// told only when the whole percentage changes.
class Gauge : public Control {
 public:
  using Control::Control;
  int MaxValue() const { return max_; }
  int Progress() const { return progress_; }
  void SetMaxValue(int max) { Update(max, progress_); }
  void SetProgress(int progress) { Update(max_, progress); }
  int Percent() const { return PercentOf(progress_, max_); }
  std::string PercentText() const { return std::to_string(Percent()) + "%"; }

  static int PercentOf(int progress, int max) {
    if (max <= 0) return 0;
    const long long clamped = std::clamp(progress, 0, max);
    return static_cast<int>(clamped * 100 / max);
  }

 private:
  void Update(int max, int progress) {
    const int before = Percent();
    max_ = max;
    progress_ = std::clamp(progress, 0, std::max(max, 0));
    if (Percent() != before) Changed.Emit();
  }
  int max_ = 100;
  int progress_ = 0;
};

// A list shown in its own window (the flash and EEPROM buffer views), with a button that closes
// it (also without a window manager; Escape does the same).
struct ListWindow {
  ListWindow(std::string name, std::string caption) : window(std::move(name), std::move(caption)) {
    CloseButton.SetHandler([this] { window.Close(); });
  }
  Window window;
  ListBox ListBox1;
  Action CloseButton{"CloseButton", "Close"};
};

// The paint surface of the scope trace: what it shows, as pixels the front end copies to the
// screen. Empty until something is drawn on it.
class PaintBox {
 public:
  int width = 201;
  int height = 97;

  // Shows `source` with its top-left corner at (x, y); what it does not cover keeps its pixels.
  void Draw(const Bitmap& source, int x, int y) {
    if (pixels_.empty()) pixels_.assign(static_cast<std::size_t>(width * height), kGreen);
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const long long pixel = source.Pixel(column - x, row - y);
        if (pixel >= 0)
          pixels_[static_cast<std::size_t>(row * width + column)] = static_cast<Colour>(pixel);
      }
    }
    Changed.Emit();
  }
  // width x height colours, row by row; empty before the first Draw.
  const std::vector<Colour>& Pixels() const { return pixels_; }

  Signal<> Changed;

 private:
  std::vector<Colour> pixels_;
};

}  // namespace orovorirur
