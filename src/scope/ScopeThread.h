#pragma once
// TScopeThread: sets the pace of the scope trace. Once per period it hands a drawing step to the
// main thread and waits for it, then moves the trace one pixel on. It sleeps between steps, so
// a trace that has nothing new to show costs next to nothing.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "eventloop/EventLoop.h"

namespace orovorirur {

class TScopeThread {
 public:
  // `drawStep` runs on the main thread, at a pump point; `scopeX` advances after each step.
  TScopeThread(EventLoop& loop, std::chrono::microseconds period, Task drawStep,
               std::atomic<std::uint32_t>& scopeX);
  // Asks the thread to end and waits for it; no step runs once this returns.
  ~TScopeThread();
  TScopeThread(const TScopeThread&) = delete;
  TScopeThread& operator=(const TScopeThread&) = delete;

  // Asks the thread to end at its next step (it does not wait).
  void Terminate() { thread_.request_stop(); }
  // Steps drawn so far.
  std::uint64_t Steps() const { return steps_.load(); }

 private:
  void Execute(std::stop_token stop);

  EventLoop& loop_;
  const std::chrono::microseconds period_;
  Task draw_step_;
  std::atomic<std::uint32_t>& scope_x_;
  std::atomic<std::uint64_t> steps_{0};
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: started once everything it uses exists
};

}  // namespace orovorirur
