#pragma once
// Runs orovorirur-cli as a child process with stdin on /dev/null, collecting stdout, stderr and
// the exit status. A run past its time limit is killed and reported as such, so no test hangs,
// and a run whose answers went to the wrong dialog fails the test that made it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "cli/ConsoleDialogs.h"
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
  CliRun run = orovorirur::testing::ChildProgram(OROVORIRUR_CLI_PROGRAM, args)
                   .Finish(limit, std::move(signals));
  EXPECT_EQ(run.err.find(kDialogFault), std::string::npos) << run.err;
  return run;
}

}  // namespace orovorirur::cli::testing
