#pragma once
// Turns what the core showed into an exit status. The core's texts and their causes are kept in
// one table in Outcome.cpp.

#include <vector>

#include "cli/ExitCode.h"
#include "cli/Shown.h"

namespace orovorirur::cli {

// kOk for a message, question or error that does not mean failure; any unknown message or error
// text counts as a failure (kFailure), so nothing shown is ever taken for success by mistake.
ExitCode Classify(const Shown& shown);

// The cause of the first failure shown, or kOk when nothing failed.
ExitCode Classify(const std::vector<Shown>& shown);

}  // namespace orovorirur::cli
