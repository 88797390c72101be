#include "eventloop/WakeableSleep.h"

#include "eventloop/Futex.h"

namespace orovorirur {

WakeableSleep::WakeableSleep() = default;
WakeableSleep::~WakeableSleep() = default;

void WakeableSleep::Sleep(std::uint32_t armed, std::optional<TimePoint> deadline) {
  if (!(armed & kSleeping)) {
    if (!word_.compare_exchange_strong(armed, armed | kSleeping, std::memory_order_acq_rel)) {
      return;  // woken meanwhile
    }
    armed |= kSleeping;
  }
  FutexWait(word_, armed, deadline);
}

void WakeableSleep::Wake() {
  std::uint32_t seen = word_.load(std::memory_order_relaxed);
  while (
      !word_.compare_exchange_weak(seen, (seen + kWoken) & ~kSleeping, std::memory_order_acq_rel)) {
  }
  if (seen & kSleeping) FutexWakeAll(word_);
}

}  // namespace orovorirur
