#include "chipops/ChipErase.h"

#include "protocol/Commands.h"
#include "ui/Messages.h"

namespace orovorirur {

bool ChipEraser::ChipErase() {
  if (c_.link.SendAndMatchHex(std::string(1, isp::kChipErase), isp::kAckHex)) return true;
  c_.connection.ClosePort();
  return false;
}

Outcome ChipEraser::cbEraseClick() {
  if (c_.dialogs.Ask(msg::kAskErase, Buttons::kYesNo) != Answer::kYes) {
    return Outcome::Failure(OutcomeKind::kRefused, "the erase was not confirmed");
  }
  if (Outcome begun = c_.connection.BeginAvrCommand(); !begun.Succeeded()) return begun;
  const bool erased = ChipErase();
  if (!erased) c_.dialogs.ShowMessage(msg::kFlashEraseError);
  c_.connection.EndCommand();
  if (erased) return Outcome::Success("erased the chip");
  return EraseFailure();
}

Outcome ChipEraser::EraseFailure() {
  return Outcome::Failure(OutcomeKind::kProgrammer, "the programmer did not acknowledge the erase");
}

}  // namespace orovorirur
