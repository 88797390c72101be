#include "sim/server/EarlyWake.h"

#include <algorithm>

namespace orovorirur::sim {

namespace {
// Steps of the running estimate: it settles where three wakes in four are no later than it.
constexpr SimTime kUp = std::chrono::microseconds(3);
constexpr SimTime kDown = std::chrono::microseconds(1);
}  // namespace

SimTime EarlyWake::SleepFor(SimTime left) const {
  return std::max(left - margin_, SimTime{0});
}

void EarlyWake::Woke(SimTime asked, SimTime woke) {
  const SimTime late = woke - asked;
  margin_ = late > margin_ ? margin_ + kUp : margin_ - kDown;
  margin_ = std::clamp(margin_, SimTime{0}, kMaxMargin);
}

}  // namespace orovorirur::sim
