#pragma once
// When things happen on the serial line and in the programmer: host bytes arrive one after the
// other, a command runs once its last byte is in and the previous one is done, and reply bytes
// leave one after the other. Without pacing, bytes take no time on the line.

#include <chrono>

#include "sim/model/SimTime.h"

namespace orovorirur::sim {

class LineTiming {
 public:
  LineTiming(bool pacing, bool programmingDelays, std::chrono::microseconds replyLatency)
      : pacing_(pacing), programming_delays_(programmingDelays), reply_latency_(replyLatency) {}

  // When a byte the host wrote at `written` has fully arrived.
  SimTime Arrive(SimTime written);
  // A command complete at `arrived` that keeps the programmer busy for `busy`: when it is done
  // and its reply can start.
  SimTime Run(SimTime arrived, SimTime busy);
  // When a reply byte ready at `ready` has fully reached the host.
  SimTime Send(SimTime ready);

 private:
  bool pacing_;
  bool programming_delays_;
  SimTime reply_latency_;
  SimTime input_free_{0};
  SimTime busy_until_{0};
  SimTime output_free_{0};
};

}  // namespace orovorirur::sim
