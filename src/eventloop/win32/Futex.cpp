#include "eventloop/Futex.h"

#include <windows.h>

#include <algorithm>

namespace orovorirur {

void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected,
               std::optional<std::chrono::steady_clock::time_point> deadline) {
  DWORD wait_ms = INFINITE;
  if (deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    wait_ms = static_cast<DWORD>(std::clamp<long long>(left.count(), 0, INFINITE - 1));
  }
  // Returns when the word changed, on a wake, or at the time-out: the caller looks again.
  ::WaitOnAddress(reinterpret_cast<volatile void*>(&word), &expected, sizeof expected, wait_ms);
}

void FutexWakeAll(std::atomic<std::uint32_t>& word) {
  ::WakeByAddressAll(reinterpret_cast<void*>(&word));
}

}  // namespace orovorirur
