#include "sim/model/ScopeWave.h"

#include <cmath>
#include <numbers>

namespace orovorirur::sim {

std::uint8_t ScopeWave::Sample(std::size_t n) {
  const double phase = 2.0 * std::numbers::pi * static_cast<double>(n % kPeriod) / kPeriod;
  return static_cast<std::uint8_t>(std::lround(kMidScale + kAmplitude * std::sin(phase)));
}

}  // namespace orovorirur::sim
