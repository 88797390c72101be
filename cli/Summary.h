#pragma once
// How a run ends on the terminal: its exit status, decided from the command's outcome, beside the
// summary line the window shows too.

#include <chrono>
#include <string>
#include <string_view>

#include "cli/ExitCode.h"
#include "ui/Outcome.h"
#include "ui/Summary.h"

namespace orovorirur::cli {

// The exit status for an outcome; a run stopped by a signal (`stopSignal` not 0) exits with
// 128 + the signal whatever the outcome.
ExitCode ExitCodeFor(const Outcome& outcome, int stopSignal);

using orovorirur::FailureSummary;
using orovorirur::SuccessSummary;

}  // namespace orovorirur::cli
