#include "eventloop/RealTimeEventLoop.h"

#include <vector>

#include "eventloop/HandOver.h"

namespace orovorirur {

RealTimeEventLoop::RealTimeEventLoop() : pending_([] { return Clock::now(); }) {}

RealTimeEventLoop::~RealTimeEventLoop() {
  Shutdown();
}

void RealTimeEventLoop::ProcessEvents() {
  std::vector<Task> ready;
  {
    std::unique_lock lock(mutex_);
    for (;;) {
      pending_.TakeReady(Clock::now(), ready);
      if (!ready.empty()) break;
      if (const auto wake = pending_.NextDeadline()) {
        posted_.wait_until(lock, *wake);
      } else {
        posted_.wait(lock);
      }
    }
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
  posted_.notify_one();
}

void RealTimeEventLoop::PostAfter(std::chrono::microseconds delay, Task task) {
  std::lock_guard lock(mutex_);
  pending_.PostAt(Clock::now() + delay, std::move(task));
}

bool RealTimeEventLoop::InvokeAndWait(Task task, std::stop_token stop) {
  return HandOverAndWait([this](Task t) { Post(std::move(t)); }, std::move(task), std::move(stop),
                         shutdown_.get_token());
}

std::unique_ptr<RepeatingTimer> RealTimeEventLoop::CreateTimer(std::chrono::milliseconds interval,
                                                               Task onTick) {
  std::lock_guard lock(mutex_);
  return pending_.Timers().Create(interval, std::move(onTick));
}

void RealTimeEventLoop::Shutdown() {
  shutdown_.request_stop();
}

}  // namespace orovorirur
