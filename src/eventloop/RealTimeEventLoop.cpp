#include "eventloop/RealTimeEventLoop.h"

#include <vector>

#include "eventloop/Futex.h"

namespace orovorirur {

RealTimeEventLoop::RealTimeEventLoop() : pending_([] { return Clock::now(); }) {}

RealTimeEventLoop::~RealTimeEventLoop() {
  Shutdown();
}

void RealTimeEventLoop::ProcessEvents() {
  std::vector<Task> ready;
  for (;;) {
    // Read before looking at the queue: a post after the look changes it, and the sleep below
    // then does not start.
    std::uint32_t seen = posts_.load(std::memory_order_acquire);
    std::optional<Clock::time_point> wake;
    {
      std::lock_guard lock(mutex_);
      pending_.TakeReady(Clock::now(), ready);
      if (ready.empty()) wake = pending_.NextDeadline();
    }
    if (!ready.empty()) break;
    if (!(seen & kSleeping)) {
      if (!posts_.compare_exchange_strong(seen, seen | kSleeping, std::memory_order_acq_rel)) {
        continue;  // something was posted meanwhile
      }
      seen |= kSleeping;
    }
    FutexWait(posts_, seen, wake);
  }
  RunAll(ready);
}

void RealTimeEventLoop::ProcessPendingEvents() {
  std::vector<Task> ready;
  {
    std::lock_guard lock(mutex_);
    pending_.TakeReady(Clock::now(), ready);
  }
  RunAll(ready);
}

void RealTimeEventLoop::Post(Task task) {
  {
    std::lock_guard lock(mutex_);
    pending_.Post(std::move(task));
  }
  std::uint32_t seen = posts_.load(std::memory_order_relaxed);
  while (!posts_.compare_exchange_weak(seen, (seen + kPosted) & ~kSleeping,
                                       std::memory_order_acq_rel)) {
  }
  if (seen & kSleeping) FutexWakeAll(posts_);
}

void RealTimeEventLoop::PostAfter(std::chrono::microseconds delay, Task task) {
  std::lock_guard lock(mutex_);
  pending_.PostAt(Clock::now() + delay, std::move(task));
}

std::unique_ptr<RepeatingTimer> RealTimeEventLoop::CreateTimer(std::chrono::milliseconds interval,
                                                               Task onTick) {
  std::lock_guard lock(mutex_);
  return pending_.Timers().Create(interval, std::move(onTick));
}

}  // namespace orovorirur
