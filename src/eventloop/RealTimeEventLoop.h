#pragma once
// The event loop for programs without a GUI toolkit (CLI, simulator tests, benchmarks):
// std::thread primitives and the steady clock. On POSIX it also watches descriptors (a port's
// device), so a reply wakes the main thread directly.

#include <memory>
#include <mutex>
#include <vector>

#include "eventloop/DescriptorWatch.h"
#include "eventloop/EventLoop.h"
#include "eventloop/PendingEvents.h"
#include "eventloop/WakeableSleep.h"

namespace orovorirur {

class RealTimeEventLoop final : public EventLoop, public DescriptorWatcher {
 public:
  RealTimeEventLoop();
  ~RealTimeEventLoop() override;

  void ProcessEvents() override;
  void ProcessPendingEvents() override;
  void Post(Task task) override;
  void PostAfter(std::chrono::microseconds delay, Task task) override;
  std::unique_ptr<RepeatingTimer> CreateTimer(std::chrono::milliseconds interval,
                                              Task onTick) override;
  std::unique_ptr<DescriptorWatch> WatchReadable(int fd, ReadyHandler onReady) override;

 private:
  using Clock = TimerSet::Clock;
  struct Watch;  // one watched descriptor
  class WatchHandle;

  // Main thread: the enabled watches into watched_/watching_, ready flags cleared.
  void GatherWatches();
  // Main thread: a task per ready watch, ahead of `ready` (bytes that came count before a tick).
  void RunWithReadyWatches(std::vector<Task>& ready);
  void Forget(const Watch* watch);

  std::mutex mutex_;
  PendingEvents pending_;  // guarded by mutex_
  // What the main thread sleeps on while nothing is due; every post wakes it. A post to a busy
  // main thread costs no system call, and a wake-up takes no lock.
  WakeableSleep sleep_;
  // Main thread only.
  std::vector<std::shared_ptr<Watch>> watches_;
  std::vector<std::shared_ptr<Watch>> watching_;  // the enabled ones, for one pump
  std::vector<WatchedDescriptor> watched_;        // their descriptors, in the same order
};

}  // namespace orovorirur
