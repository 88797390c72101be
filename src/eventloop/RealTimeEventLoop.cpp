#include "eventloop/RealTimeEventLoop.h"

#include <vector>

namespace orovorirur {

RealTimeEventLoop::RealTimeEventLoop() : pending_([] { return Clock::now(); }) {}

RealTimeEventLoop::~RealTimeEventLoop() {
  Shutdown();
}

void RealTimeEventLoop::ProcessEvents() {
  std::vector<Task> ready;
  for (;;) {
    // Armed before looking at the queue: a post after the look keeps the sleep below from
    // starting.
    const std::uint32_t armed = sleep_.Arm();
    std::optional<Clock::time_point> wake;
    {
      std::lock_guard lock(mutex_);
      pending_.TakeReady(Clock::now(), ready);
      if (ready.empty()) wake = pending_.NextDeadline();
    }
    if (!ready.empty()) break;
    sleep_.Sleep(armed, wake);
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
  sleep_.Wake();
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
