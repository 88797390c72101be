#pragma once
// How the real-time loop's main thread sleeps while nothing is due, and how other threads wake it
// when they post. A platform piece: on POSIX an eventfd in poll, beside the descriptors the loop
// watches (a port's device); on Windows an event object.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace orovorirur {

// A descriptor the sleep also ends on, and what it found.
struct WatchedDescriptor {
  int fd = -1;
  bool ready = false;    // readable, or hung up: a read will say which
  bool hung_up = false;  // the far side went away (POLLHUP, POLLERR)
};

class WakeableSleep {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  WakeableSleep();
  ~WakeableSleep();
  WakeableSleep(const WakeableSleep&) = delete;
  WakeableSleep& operator=(const WakeableSleep&) = delete;

  // Whether Sleep and Look can watch descriptors on this platform (POSIX); where they cannot, a
  // port keeps a reader thread of its own.
  static bool CanWatchDescriptors();

  // Main thread, before it looks for work: what Sleep compares with, so that a Wake after the
  // look keeps the sleep from starting.
  std::uint32_t Arm() const { return word_.load(std::memory_order_acquire); }
  // Main thread: sleeps until a Wake since Arm, until `deadline`, or until one of `watched` is
  // ready (its flags say so). May return early.
  void Sleep(std::uint32_t armed, std::optional<TimePoint> deadline,
             std::span<WatchedDescriptor> watched = {});
  // Main thread: marks which of `watched` are ready now, without sleeping.
  static void Look(std::span<WatchedDescriptor> watched);
  // Any thread. A Wake while the main thread is busy costs no system call.
  void Wake();

 private:
  // Every Wake adds kWoken; kSleeping says the main thread sleeps (or is about to) and has to be
  // woken.
  static constexpr std::uint32_t kSleeping = 1;
  static constexpr std::uint32_t kWoken = 2;
  std::atomic<std::uint32_t> word_{0};
  void* event_ = nullptr;  // Windows: the event object the main thread waits on
  int wake_fd_ = -1;       // POSIX: the eventfd the main thread polls
};

}  // namespace orovorirur
