#pragma once
// How the real-time loop's main thread sleeps while nothing is due, and how other threads wake it
// when they post. A platform piece: a futex on Linux; on Windows an event object, which a wait
// can join with other handles (a window's messages, a port's overlapped read).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace orovorirur {

class WakeableSleep {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  WakeableSleep();
  ~WakeableSleep();
  WakeableSleep(const WakeableSleep&) = delete;
  WakeableSleep& operator=(const WakeableSleep&) = delete;

  // Main thread, before it looks for work: what Sleep compares with, so that a Wake after the
  // look keeps the sleep from starting.
  std::uint32_t Arm() const { return word_.load(std::memory_order_acquire); }
  // Main thread: sleeps until a Wake since Arm, or until `deadline`. May return early.
  void Sleep(std::uint32_t armed, std::optional<TimePoint> deadline);
  // Any thread. A Wake while the main thread is busy costs no system call.
  void Wake();

 private:
  // Every Wake adds kWoken; kSleeping says the main thread sleeps (or is about to) and has to be
  // woken.
  static constexpr std::uint32_t kSleeping = 1;
  static constexpr std::uint32_t kWoken = 2;
  std::atomic<std::uint32_t> word_{0};
  void* event_ = nullptr;  // Windows: the event object the main thread waits on
};

}  // namespace orovorirur
