#pragma once
// What the scope input sees: a sine around mid-scale, the same sequence every run so tests can
// predict each sample.

#include <cstddef>
#include <cstdint>

namespace orovorirur::sim {

class ScopeWave {
 public:
  static constexpr std::size_t kPeriod = 48;  // samples per cycle
  static constexpr int kMidScale = 128;
  static constexpr int kAmplitude = 100;

  // Sample n of the sequence.
  static std::uint8_t Sample(std::size_t n);
  std::uint8_t Next() { return Sample(next_++); }

 private:
  std::size_t next_ = 0;
};

}  // namespace orovorirur::sim
