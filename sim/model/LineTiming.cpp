#include "sim/model/LineTiming.h"

#include <algorithm>

namespace orovorirur::sim {

SimTime LineTiming::Arrive(SimTime written) {
  if (!pacing_) return written;
  input_free_ = std::max(written, input_free_) + kByteTime;
  return input_free_;
}

SimTime LineTiming::Run(SimTime arrived, SimTime busy) {
  busy_until_ = std::max(arrived, busy_until_) + (programming_delays_ ? busy : SimTime{0});
  return busy_until_;
}

SimTime LineTiming::Send(SimTime ready) {
  if (!pacing_) return ready + reply_latency_;
  output_free_ = std::max(ready, output_free_) + kByteTime;
  return output_free_ + reply_latency_;
}

}  // namespace orovorirur::sim
