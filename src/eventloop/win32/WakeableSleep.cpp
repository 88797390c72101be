#include "eventloop/WakeableSleep.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <timeapi.h>

#include <algorithm>

namespace orovorirur {

// Timer ticks are 10 ms apart: the system's default 15.6 ms wake-up granularity would stretch
// every wait. One millisecond is asked for while a loop lives.
WakeableSleep::WakeableSleep() : event_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  ::timeBeginPeriod(1);
}

WakeableSleep::~WakeableSleep() {
  ::timeEndPeriod(1);
  if (event_) ::CloseHandle(event_);
}

// A port's device is not waited on here: its overlapped reads complete on a reader thread.
bool WakeableSleep::CanWatchDescriptors() {
  return false;
}

void WakeableSleep::Look(std::span<WatchedDescriptor>) {}

void WakeableSleep::Sleep(std::uint32_t armed, std::optional<TimePoint> deadline,
                          std::span<WatchedDescriptor>) {
  if (!(armed & kSleeping)) {
    if (!word_.compare_exchange_strong(armed, armed | kSleeping, std::memory_order_acq_rel)) {
      return;  // woken meanwhile
    }
  }
  DWORD wait_ms = INFINITE;
  if (deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    wait_ms = static_cast<DWORD>(std::clamp<long long>(left.count(), 0, INFINITE - 1));
  }
  // An auto-reset event: a Wake before the wait starts is kept, and one that finds the main
  // thread gone back to work only costs it an early return later.
  ::WaitForSingleObject(static_cast<HANDLE>(event_), wait_ms);
}

void WakeableSleep::Wake() {
  std::uint32_t seen = word_.load(std::memory_order_relaxed);
  while (
      !word_.compare_exchange_weak(seen, (seen + kWoken) & ~kSleeping, std::memory_order_acq_rel)) {
  }
  if (seen & kSleeping) ::SetEvent(static_cast<HANDLE>(event_));
}

}  // namespace orovorirur
