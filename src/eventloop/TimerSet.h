#pragma once
// The timers of one loop, with their deadlines on the loop's own clock (real or virtual).

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "eventloop/EventLoop.h"

namespace orovorirur {

class TimerSet {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;
  using NowFunction = std::function<TimePoint()>;

  explicit TimerSet(NowFunction now) : now_(std::move(now)) {}

  std::unique_ptr<RepeatingTimer> Create(std::chrono::milliseconds interval, Task onTick);

  // The earliest deadline of an enabled timer.
  std::optional<TimePoint> NextDeadline() const;

  // The tick handlers of the timers due at `now`, each once (late ticks coalesce, as desktop
  // timers do); their next deadlines are set.
  std::vector<Task> TakeDue(TimePoint now);

 private:
  struct Entry {
    std::chrono::milliseconds interval;
    Task on_tick;
    bool enabled = false;
    TimePoint deadline{};
  };
  class Handle;

  NowFunction now_;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace orovorirur
