#include "eventloop/RealTimeEventLoop.h"

#include <optional>
#include <vector>

#include "eventloop/HandOver.h"

namespace orovorirur {

RealTimeEventLoop::RealTimeEventLoop() : timers_([] { return Clock::now(); }) {}

RealTimeEventLoop::~RealTimeEventLoop() { Shutdown(); }

void RealTimeEventLoop::ProcessEvents() {
  std::vector<Task> ready;
  {
    std::unique_lock lock(mutex_);
    for (;;) {
      const auto now = Clock::now();
      while (!tasks_.empty()) {
        ready.push_back(std::move(tasks_.front()));
        tasks_.pop_front();
      }
      while (!delayed_.empty() && delayed_.begin()->first <= now) {
        ready.push_back(std::move(delayed_.begin()->second));
        delayed_.erase(delayed_.begin());
      }
      for (auto& tick : timers_.TakeDue(now)) ready.push_back(std::move(tick));
      if (!ready.empty()) break;

      std::optional<Clock::time_point> wake = timers_.NextDeadline();
      if (!delayed_.empty() && (!wake || delayed_.begin()->first < *wake)) {
        wake = delayed_.begin()->first;
      }
      if (wake) {
        posted_.wait_until(lock, *wake);
      } else {
        posted_.wait(lock);
      }
    }
  }
  for (auto& task : ready) task();
}

void RealTimeEventLoop::Post(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  posted_.notify_one();
}

void RealTimeEventLoop::PostAfter(std::chrono::microseconds delay, Task task) {
  std::lock_guard lock(mutex_);
  delayed_.emplace(Clock::now() + delay, std::move(task));
}

bool RealTimeEventLoop::InvokeAndWait(Task task, std::stop_token stop) {
  return HandOverAndWait([this](Task t) { Post(std::move(t)); }, std::move(task), std::move(stop),
                         shutdown_.get_token());
}

std::unique_ptr<RepeatingTimer> RealTimeEventLoop::CreateTimer(std::chrono::milliseconds interval,
                                                               Task onTick) {
  return timers_.Create(interval, std::move(onTick));
}

void RealTimeEventLoop::Shutdown() { shutdown_.request_stop(); }

}  // namespace orovorirur
