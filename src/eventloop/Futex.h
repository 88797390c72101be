#pragma once
// Sleeping on a 32-bit atomic word until another thread changes it and wakes the sleepers (a
// futex on Linux, WaitOnAddress on Windows). Unlike std::atomic::wait it never spins or yields
// first, and unlike a condition variable it needs no lock around the wake-up: the threads that use
// it sleep for hundreds of microseconds, and every extra system call or context switch on the way
// is latency.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace orovorirur {

// Sleeps while `word` still holds `expected`, until `deadline` (steady clock) when there is one.
// May return early, spuriously: callers look again.
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected,
               std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
// Wakes every thread sleeping on `word`.
void FutexWakeAll(std::atomic<std::uint32_t>& word);

}  // namespace orovorirur
