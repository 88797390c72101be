#include "eventloop/TimerSet.h"

#include <algorithm>

namespace orovorirur {

class TimerSet::Handle final : public RepeatingTimer {
 public:
  Handle(TimerSet& owner, std::shared_ptr<Entry> entry) : owner_(owner), entry_(std::move(entry)) {}
  ~Handle() override { std::erase(owner_.entries_, entry_); }
  void SetEnabled(bool enabled) override {
    if (enabled == entry_->enabled) return;
    entry_->enabled = enabled;
    if (enabled) entry_->deadline = owner_.now_() + entry_->interval;
  }
  bool Enabled() const override { return entry_->enabled; }

 private:
  TimerSet& owner_;
  std::shared_ptr<Entry> entry_;
};

std::unique_ptr<RepeatingTimer> TimerSet::Create(std::chrono::milliseconds interval, Task onTick) {
  auto entry = std::make_shared<Entry>();
  entry->interval = interval;
  entry->on_tick = std::move(onTick);
  entries_.push_back(entry);
  return std::make_unique<Handle>(*this, std::move(entry));
}

std::optional<TimerSet::TimePoint> TimerSet::NextDeadline() const {
  std::optional<TimePoint> next;
  for (const auto& entry : entries_) {
    if (entry->enabled && (!next || entry->deadline < *next)) next = entry->deadline;
  }
  return next;
}

std::vector<Task> TimerSet::TakeDue(TimePoint now) {
  std::vector<Task> due;
  for (const auto& entry : entries_) {
    if (!entry->enabled || entry->deadline > now) continue;
    entry->deadline += entry->interval;
    if (entry->deadline <= now) entry->deadline = now + entry->interval;
    // Copy: a handler may destroy its own timer.
    due.push_back([entry] {
      if (entry->enabled) entry->on_tick();
    });
  }
  return due;
}

}  // namespace orovorirur
