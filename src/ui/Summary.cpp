#include "ui/Summary.h"

#include <cstdio>

#include "image/ImageFit.h"

namespace orovorirur {

namespace {

std::string At(const Outcome& outcome) {
  return outcome.address ? " at " + HexAddress(*outcome.address) : std::string();
}

std::string Then(const std::string& detail) {
  return detail.empty() ? std::string() : "; " + detail;
}

}  // namespace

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
      // A byte read back after writing it has no address; its detail says which. A verify's
      // detail gives the two bytes: "differs at 0x0123: file 0C, chip 03".
      if (!outcome.address) {
        return what + " failed: " + (detail.empty() ? "the chip differs from the file" : detail);
      }
      return what + " failed: differs at " + HexAddress(*outcome.address) +
             (detail.empty() ? std::string() : ": " + detail);
    case OutcomeKind::kProgrammer:
      return what + " failed" + At(outcome) + ": " +
             (detail.empty() ? "the programmer did not answer, or answered wrongly" : detail);
    case OutcomeKind::kPortNotOpened:
      return what + " failed: " + (detail.empty() ? "the port could not be opened" : detail);
    case OutcomeKind::kRefused:
      return what + " not done: " + (detail.empty() ? "answered No" : detail);
    case OutcomeKind::kFile:
    case OutcomeKind::kUsage:
      return what + " failed: " + (detail.empty() ? "see above" : detail);
  }
  return what + " failed";
}

std::string ByteCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::string Summary(std::string_view verb, const Outcome& outcome,
                    std::chrono::duration<double> elapsed) {
  if (outcome.Succeeded()) return SuccessSummary(outcome.done, elapsed);
  return FailureSummary(outcome.step.empty() ? verb : std::string_view(outcome.step), outcome);
}

}  // namespace orovorirur
