#pragma once
// Runs orovorirur-cli as a child process with stdin on /dev/null, collecting stdout, stderr and
// the exit status. A run past its time limit is killed and reported as such, so no test hangs.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "support/ChildProgram.h"

namespace orovorirur::cli::testing {

using CliRun = orovorirur::testing::ProgramRun;
using orovorirur::testing::TimedSignal;

// The program started; look at it while it runs, then Finish it.
inline orovorirur::testing::ChildProgram StartCli(const std::vector<std::string>& args) {
  return {OROVORIRUR_CLI_PROGRAM, args};
}

inline CliRun RunCli(const std::vector<std::string>& args,
                     std::chrono::milliseconds limit = std::chrono::seconds(60),
                     std::vector<TimedSignal> signals = {}) {
  return orovorirur::testing::ChildProgram(OROVORIRUR_CLI_PROGRAM, args)
      .Finish(limit, std::move(signals));
}

}  // namespace orovorirur::cli::testing
