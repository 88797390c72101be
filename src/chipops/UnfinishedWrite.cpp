#include "chipops/UnfinishedWrite.h"

namespace orovorirur {

Outcome UnfinishedWrite(Outcome failed, const std::string& held, std::string_view step) {
  if (failed.kind == OutcomeKind::kInterrupted) {
    failed.detail = held;
  } else if (failed.detail.empty()) {
    failed.detail = "the programmer did not answer, or answered wrongly; " + held;
  } else {
    failed.detail += "; " + held;
  }
  failed.step = std::string(step);
  return failed;
}

}  // namespace orovorirur
