#pragma once
// The event loop for programs without a GUI toolkit (CLI, simulator tests, benchmarks):
// std::thread primitives and the steady clock.

#include <mutex>

#include "eventloop/EventLoop.h"
#include "eventloop/PendingEvents.h"
#include "eventloop/WakeableSleep.h"

namespace orovorirur {

class RealTimeEventLoop final : public EventLoop {
 public:
  RealTimeEventLoop();
  ~RealTimeEventLoop() override;

  void ProcessEvents() override;
  void ProcessPendingEvents() override;
  void Post(Task task) override;
  void PostAfter(std::chrono::microseconds delay, Task task) override;
  std::unique_ptr<RepeatingTimer> CreateTimer(std::chrono::milliseconds interval,
                                              Task onTick) override;

 private:
  using Clock = TimerSet::Clock;

  std::mutex mutex_;
  PendingEvents pending_;  // guarded by mutex_
  // What the main thread sleeps on while nothing is due; every post wakes it. A post to a busy
  // main thread costs no system call, and a wake-up takes no lock.
  WakeableSleep sleep_;
};

}  // namespace orovorirur
