#include "sim/server/EarlyWake.h"

#include <algorithm>

namespace orovorirur::sim {

namespace {
// Steps of the running estimate: it settles at the median lateness, so that half the replies
// leave on time and the other half a little late, for little spinning.
constexpr SimTime kStep = std::chrono::microseconds(1);
}  // namespace

SimTime EarlyWake::SleepFor(SimTime left) const {
  return std::max(left - margin_, SimTime{0});
}

void EarlyWake::Woke(SimTime asked, SimTime woke) {
  const SimTime late = woke - asked;
  margin_ = late > margin_ ? margin_ + kStep : margin_ - kStep;
  margin_ = std::clamp(margin_, SimTime{0}, kMaxMargin);
}

}  // namespace orovorirur::sim
