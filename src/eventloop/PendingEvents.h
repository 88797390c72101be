#pragma once
// What an event loop has yet to run: posted tasks, delayed tasks and timer ticks, on the loop's
// own clock (real or virtual). The loop guards it with its own lock.

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "eventloop/TimerSet.h"

namespace orovorirur {

class PendingEvents {
 public:
  using TimePoint = TimerSet::TimePoint;

  explicit PendingEvents(TimerSet::NowFunction now) : timers_(std::move(now)) {}

  void Post(Task task) { posted_.push_back(std::move(task)); }
  void PostAt(TimePoint when, Task task) { delayed_.emplace(when, std::move(task)); }
  bool HasPosted() const { return !posted_.empty(); }
  TimerSet& Timers() { return timers_; }

  // Moves what is due at `now` into `ready`: posted tasks first, then delayed tasks, then ticks.
  void TakeReady(TimePoint now, std::vector<Task>& ready);
  // The earliest delayed task or timer deadline.
  std::optional<TimePoint> NextDeadline() const;

 private:
  std::deque<Task> posted_;
  std::multimap<TimePoint, Task> delayed_;
  TimerSet timers_;
};

// Runs every task in order. A task that throws does not cost the others their turn: the first
// exception is rethrown once all have run.
void RunAll(std::vector<Task>& tasks);

}  // namespace orovorirur
