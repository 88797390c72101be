#pragma once
// The main thread's event loop as the core sees it. Transactions wait by "pumping" it: received
// chunks, timer ticks and posted tasks are applied only inside ProcessEvents, on the main thread.

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

#include "eventloop/HandOverTicket.h"

namespace orovorirur {

using Task = std::function<void()>;

// A repeating timer whose ticks are delivered by the loop's pump. Main thread only.
class RepeatingTimer {
 public:
  virtual ~RepeatingTimer() = default;
  // Enabling a disabled timer starts a fresh period; enabling an enabled one changes nothing.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
};

class EventLoop {
 public:
  virtual ~EventLoop() = default;

  // Runs what is pending now (posted tasks, due timer ticks) once. When nothing is pending it
  // blocks until something is; it never spins. Main thread only.
  virtual void ProcessEvents() = 0;

  // Runs what is pending now (posted tasks, due timer ticks) once, and returns even when nothing
  // was: a loop that has work of its own between pumps (the scope's sampling). Main thread only.
  virtual void ProcessPendingEvents() = 0;

  // Queues a task for the next pump. Any thread.
  virtual void Post(Task task) = 0;

  // Queues a task for the first pump at least `delay` from now. Main thread only.
  virtual void PostAfter(std::chrono::microseconds delay, Task task) = 0;

  // From another thread: hands `task` to the main thread and blocks until it has run at a pump
  // point. Returns false without having run it when `stop` is requested or the loop shuts down
  // first. The task must not stop or join the calling thread.
  bool InvokeAndWait(Task task, std::stop_token stop);

  // From another thread: InvokeAndWait in two steps. Posts `task` and returns at once; the
  // ticket's Await blocks until it has run. In between the caller may wait for other things (a
  // port's reader waits for its device instead of being woken once more just to go back to it),
  // but must not touch what the task uses.
  HandOverTicket BeginInvoke(Task task);

  // The loop's clock: the time a command took is measured on it (virtual in tests).
  virtual std::chrono::steady_clock::time_point Now() const {
    return std::chrono::steady_clock::now();
  }

  // A repeating timer, created disabled. Main thread only.
  virtual std::unique_ptr<RepeatingTimer> CreateTimer(std::chrono::milliseconds interval,
                                                      Task onTick) = 0;

  // Releases every thread blocked in InvokeAndWait or a ticket's Await; later hand-overs return
  // false at once. Implementations call it first thing in their destructors.
  void Shutdown() { shutdown_.request_stop(); }

 private:
  std::stop_source shutdown_;
};

// Timer1's period. Limits stay in ticks; 10 ms makes a 50-tick wait 0.5 s, enough for
// USB-serial adapters with a 16 ms latency timer.
inline constexpr std::chrono::milliseconds kTickInterval{10};

}  // namespace orovorirur
