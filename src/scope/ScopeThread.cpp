#include "scope/ScopeThread.h"

#include "eventloop/ThreadPriority.h"

namespace orovorirur {

TScopeThread::TScopeThread(EventLoop& loop, std::chrono::microseconds period, Task drawStep,
                           std::atomic<std::uint32_t>& scopeX)
    : loop_(loop),
      period_(period),
      draw_step_(std::move(drawStep)),
      scope_x_(scopeX),
      thread_([this](std::stop_token stop) { Execute(stop); }) {}

TScopeThread::~TScopeThread() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void TScopeThread::Execute(std::stop_token stop) {
  // The lowest priority there is: drawing must never hold up the sampling.
  LowerCurrentThreadToIdle();
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    // One trace step per period; a stop request ends the wait at once.
    wake_.wait_for(lock, stop, period_, [] { return false; });
    if (stop.stop_requested()) break;
    lock.unlock();
    const bool drawn = loop_.InvokeAndWait(draw_step_, stop);
    lock.lock();
    if (!drawn) break;
    scope_x_.fetch_add(1);
    steps_.fetch_add(1);
  }
}

}  // namespace orovorirur
