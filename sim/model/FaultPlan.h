#pragma once
// Faults drawn from a seed, for the reply fuzzer and `orovorirur-sim --random-faults`: the same
// seed always gives the same faults, so any failing run can be repeated exactly.

#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/model/SimOptions.h"

namespace orovorirur::sim {

struct DrawnFaults {
  SimOptions options;
  std::string description;  // "reply to command 37 arrives 510 ms late", for failure messages
};

// Adds one or two faults to `base`. `commands` is about how many commands the operation under
// test sends, so that the faults land inside it rather than after it.
DrawnFaults DrawFaults(std::uint64_t seed, std::size_t commands, SimOptions base = {});

}  // namespace orovorirur::sim
