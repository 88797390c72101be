#include "eventloop/VirtualTimeEventLoop.h"

#include <vector>

namespace orovorirur {

VirtualTimeEventLoop::VirtualTimeEventLoop(std::chrono::milliseconds stallLimit)
    : start_(Clock::time_point{} + std::chrono::hours(1)),
      now_(start_),
      pending_([this] { return now_; }),
      stall_limit_(stallLimit) {}

VirtualTimeEventLoop::~VirtualTimeEventLoop() {
  Shutdown();
}

void VirtualTimeEventLoop::ProcessEvents() {
  ++pumps_;
  std::vector<Task> ready;
  {
    std::unique_lock lock(mutex_);
    for (;;) {
      pending_.TakeReady(now_, ready);
      if (!ready.empty()) break;
      if (const auto next = pending_.NextDeadline()) {
        now_ = *next;  // nothing pending: jump to the next event
        continue;
      }
      if (!posted_.wait_for(lock, stall_limit_, [this] { return pending_.HasPosted(); })) {
        throw EventLoopStalled("event loop pumped with nothing pending, scheduled or running");
      }
    }
  }
  RunAll(ready);
}

void VirtualTimeEventLoop::ProcessPendingEvents() {
  ++pumps_;
  std::vector<Task> ready;
  {
    std::lock_guard lock(mutex_);
    pending_.TakeReady(now_, ready);  // time stands still: only what is due now
  }
  RunAll(ready);
}

void VirtualTimeEventLoop::Post(Task task) {
  {
    std::lock_guard lock(mutex_);
    pending_.Post(std::move(task));
  }
  posted_.notify_one();
}

void VirtualTimeEventLoop::PostAfter(std::chrono::microseconds delay, Task task) {
  std::lock_guard lock(mutex_);
  pending_.PostAt(now_ + delay, std::move(task));
}

std::unique_ptr<RepeatingTimer> VirtualTimeEventLoop::CreateTimer(
    std::chrono::milliseconds interval, Task onTick) {
  std::lock_guard lock(mutex_);
  return pending_.Timers().Create(interval, std::move(onTick));
}

std::chrono::steady_clock::time_point VirtualTimeEventLoop::Now() const {
  return now_;
}

std::chrono::microseconds VirtualTimeEventLoop::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(now_ - start_);
}

}  // namespace orovorirur
