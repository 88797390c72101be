#pragma once
// The event loop for programs without a GUI toolkit (CLI, simulator tests, benchmarks):
// std::thread primitives and the steady clock.

#include <condition_variable>
#include <mutex>

#include "eventloop/EventLoop.h"
#include "eventloop/PendingEvents.h"

namespace orovorirur {

class RealTimeEventLoop final : public EventLoop {
 public:
  RealTimeEventLoop();
  ~RealTimeEventLoop() override;

  void ProcessEvents() override;
  void ProcessPendingEvents() override;
  void Post(Task task) override;
  void PostAfter(std::chrono::microseconds delay, Task task) override;
  bool InvokeAndWait(Task task, std::stop_token stop) override;
  std::unique_ptr<RepeatingTimer> CreateTimer(std::chrono::milliseconds interval,
                                              Task onTick) override;
  void Shutdown() override;

 private:
  using Clock = TimerSet::Clock;

  std::mutex mutex_;
  std::condition_variable posted_;
  PendingEvents pending_;  // guarded by mutex_
  std::stop_source shutdown_;
};

}  // namespace orovorirur
