#pragma once
// Timers wake a sleeping process late: by its timer slack (50 us unless lowered) and, in a
// virtual machine, by tens of microseconds more. A reply byte handed to the pseudo-terminal late
// is latency no real line has, so the server sleeps toward a deadline only until the lateness it
// has seen lately is all that is left, and spins out the rest.

#include <chrono>

#include "sim/model/SimTime.h"

namespace orovorirur::sim {

class EarlyWake {
 public:
  // The margin never grows beyond this: on a machine that late (a loaded one, whose lateness is
  // the wait for a processor, which spinning cannot shorten) the server spins no longer than
  // this per reply, and leaves the processor to the client.
  static constexpr SimTime kMaxMargin = std::chrono::microseconds(60);
  static constexpr SimTime kInitialMargin = std::chrono::microseconds(20);

  // How long to sleep toward a deadline `left` from now.
  SimTime SleepFor(SimTime left) const;
  // A sleep that was to end at `asked` ended at `woke` (by its time-out): learns the lateness.
  void Woke(SimTime asked, SimTime woke);
  // Whether a deadline `left` from now is close enough to spin for rather than sleep.
  bool SpinFor(SimTime left) const { return left > SimTime{0} && left <= margin_; }
  SimTime Margin() const { return margin_; }

 private:
  SimTime margin_ = kInitialMargin;
};

// Busy-waits until `clock()` reaches `due`.
template <typename Clock>
void SpinUntil(SimTime due, const Clock& clock) {
  while (clock() < due) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

}  // namespace orovorirur::sim
