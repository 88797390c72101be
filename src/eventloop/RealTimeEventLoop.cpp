#include "eventloop/RealTimeEventLoop.h"

#include <algorithm>

namespace orovorirur {

struct RealTimeEventLoop::Watch {
  int fd;
  ReadyHandler on_ready;
  bool enabled = true;
  bool alive = true;  // false once its handle is gone: a pump that gathered it skips it
};

class RealTimeEventLoop::WatchHandle final : public DescriptorWatch {
 public:
  WatchHandle(RealTimeEventLoop& loop, std::shared_ptr<Watch> watch)
      : loop_(loop), watch_(std::move(watch)) {}
  ~WatchHandle() override {
    watch_->alive = false;
    loop_.Forget(watch_.get());
  }
  WatchHandle(const WatchHandle&) = delete;
  WatchHandle& operator=(const WatchHandle&) = delete;
  void SetEnabled(bool enabled) override { watch_->enabled = enabled; }

 private:
  RealTimeEventLoop& loop_;
  std::shared_ptr<Watch> watch_;
};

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
    GatherWatches();
    if (!ready.empty()) {
      if (!watched_.empty()) WakeableSleep::Look(watched_);
      break;
    }
    sleep_.Sleep(armed, wake, watched_);
    if (std::ranges::any_of(watched_, &WatchedDescriptor::ready)) break;
  }
  RunWithReadyWatches(ready);
}

void RealTimeEventLoop::ProcessPendingEvents() {
  std::vector<Task> ready;
  {
    std::lock_guard lock(mutex_);
    pending_.TakeReady(Clock::now(), ready);
  }
  GatherWatches();
  if (!watched_.empty()) WakeableSleep::Look(watched_);
  RunWithReadyWatches(ready);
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

std::unique_ptr<DescriptorWatch> RealTimeEventLoop::WatchReadable(int fd, ReadyHandler onReady) {
  if (!WakeableSleep::CanWatchDescriptors()) return nullptr;
  auto watch = std::make_shared<Watch>(Watch{fd, std::move(onReady)});
  watches_.push_back(watch);
  return std::make_unique<WatchHandle>(*this, std::move(watch));
}

void RealTimeEventLoop::GatherWatches() {
  watching_.clear();
  watched_.clear();
  for (const auto& watch : watches_) {
    if (!watch->enabled) continue;
    watching_.push_back(watch);
    watched_.push_back({watch->fd});
  }
}

void RealTimeEventLoop::RunWithReadyWatches(std::vector<Task>& ready) {
  if (std::ranges::any_of(watched_, &WatchedDescriptor::ready)) {
    std::vector<Task> all;
    all.reserve(watched_.size() + ready.size());
    for (std::size_t i = 0; i < watched_.size(); ++i) {
      if (!watched_[i].ready) continue;
      all.push_back([watch = watching_[i], hung_up = watched_[i].hung_up] {
        // An earlier task of this pump may have ended or paused the watch (a port closed).
        if (watch->alive && watch->enabled) watch->on_ready(hung_up);
      });
    }
    std::ranges::move(ready, std::back_inserter(all));
    ready = std::move(all);
  }
  watching_.clear();
  watched_.clear();
  RunAll(ready);
}

void RealTimeEventLoop::Forget(const Watch* watch) {
  std::erase_if(watches_, [watch](const auto& w) { return w.get() == watch; });
}

}  // namespace orovorirur
