#include "cli/Summary.h"

#include <csignal>
#include <cstdio>

#include "image/ImageFit.h"

namespace orovorirur::cli {

namespace {

std::string At(const Outcome& outcome) {
  return outcome.address ? " at " + HexAddress(*outcome.address) : std::string();
}

std::string Then(const std::string& detail) {
  return detail.empty() ? std::string() : "; " + detail;
}

}  // namespace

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

std::string SuccessSummary(std::string_view done, std::chrono::duration<double> elapsed) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, " in %.1f s", elapsed.count());
  return std::string(done) + seconds;
}

std::string FailureSummary(std::string_view verb, const Outcome& outcome) {
  const std::string what(verb);
  const std::string& detail = outcome.detail;
  switch (outcome.kind) {
    case OutcomeKind::kSuccess:
      return what + " done";
    case OutcomeKind::kInterrupted:
      return what + " stopped" + At(outcome) + Then(detail);
    case OutcomeKind::kMismatch:
      // A byte read back after writing it has no address; its detail says which.
      if (!outcome.address && !detail.empty()) return what + " failed: " + detail;
      return what + " failed: the chip differs from the file" + At(outcome) + Then(detail);
    case OutcomeKind::kProgrammer:
      return what + " failed" + At(outcome) + ": " +
             (detail.empty() ? "the programmer did not answer, or answered wrongly" : detail);
    case OutcomeKind::kPortNotOpened:
      return what + " failed: " + (detail.empty() ? "the port could not be opened" : detail);
    case OutcomeKind::kRefused:
      return what + " not done: " + (detail.empty() ? "answered No" : detail) +
             " (--yes answers Yes)";
    case OutcomeKind::kFile:
    case OutcomeKind::kUsage:
      return what + " failed: " + (detail.empty() ? "see above" : detail);
  }
  return what + " failed";
}

}  // namespace orovorirur::cli
