#pragma once
// A deterministic event loop for tests: time is virtual and only moves when nothing is pending,
// jumping straight to the next timer deadline or delayed task. A 50-tick time-out costs no wall
// time, and the same test always sees the same interleaving of replies and ticks.

#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "eventloop/EventLoop.h"
#include "eventloop/PendingEvents.h"

namespace orovorirur {

// Thrown by ProcessEvents when nothing could ever happen: a test that waits for an event that no
// one will produce fails loudly instead of hanging.
class EventLoopStalled : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VirtualTimeEventLoop final : public EventLoop {
 public:
  using Clock = TimerSet::Clock;

  // `stallLimit`: how long a pump with nothing scheduled waits for another thread's post.
  explicit VirtualTimeEventLoop(std::chrono::milliseconds stallLimit = std::chrono::seconds(10));
  ~VirtualTimeEventLoop() override;

  void ProcessEvents() override;
  void ProcessPendingEvents() override;
  void Post(Task task) override;
  void PostAfter(std::chrono::microseconds delay, Task task) override;
  std::unique_ptr<RepeatingTimer> CreateTimer(std::chrono::milliseconds interval,
                                              Task onTick) override;

  std::chrono::steady_clock::time_point Now() const override;

  // Virtual time elapsed since the loop was created.
  std::chrono::microseconds Elapsed() const;
  // Number of ProcessEvents calls so far.
  long PumpCount() const { return pumps_; }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  Clock::time_point start_;
  Clock::time_point now_;
  PendingEvents pending_;  // guarded by mutex_: other threads may post
  long pumps_ = 0;
  std::chrono::milliseconds stall_limit_;
};

}  // namespace orovorirur
