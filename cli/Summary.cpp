#include "cli/Summary.h"

#include <csignal>

namespace orovorirur::cli {

ExitCode ExitCodeFor(const Outcome& outcome, int stopSignal) {
  if (stopSignal == SIGINT) return ExitCode::kInterrupted;
  if (stopSignal == SIGTERM) return ExitCode::kTerminated;
  switch (outcome.kind) {
    case OutcomeKind::kSuccess:
      return ExitCode::kOk;
    case OutcomeKind::kRefused:
      return ExitCode::kRefused;
    case OutcomeKind::kPortNotOpened:
      return ExitCode::kPort;
    case OutcomeKind::kProgrammer:
      return ExitCode::kProgrammer;
    case OutcomeKind::kMismatch:
      return ExitCode::kVerify;
    case OutcomeKind::kFile:
      return ExitCode::kFile;
    case OutcomeKind::kUsage:
      return ExitCode::kUsage;
    case OutcomeKind::kInterrupted:
      return ExitCode::kInterrupted;
  }
  return ExitCode::kFailure;
}

}  // namespace orovorirur::cli
