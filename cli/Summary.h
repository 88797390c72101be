#pragma once
// How a run ends on the terminal: its exit status and the one line on stderr that sums it up,
// both decided from the command's outcome.

#include <chrono>
#include <string>
#include <string_view>

#include "cli/ExitCode.h"
#include "ui/Outcome.h"

namespace orovorirur::cli {

// The exit status for an outcome; a run stopped by a signal (`stopSignal` not 0) exits with
// 128 + the signal whatever the outcome.
ExitCode ExitCodeFor(const Outcome& outcome, int stopSignal);

// "wrote and verified 8192 bytes of flash in 2.6 s": what was done, and how long it took.
std::string SuccessSummary(std::string_view done, std::chrono::duration<double> elapsed);

// "write stopped at 0x0A40; the chip is erased and written up to 0x0A3F", "verify failed: the
// chip differs at 0x0010": `verb` names the operation ("write", "read", "verify", ...).
std::string FailureSummary(std::string_view verb, const Outcome& outcome);

}  // namespace orovorirur::cli
