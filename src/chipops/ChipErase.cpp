#include "chipops/ChipErase.h"

#include "protocol/Commands.h"
#include "ui/Messages.h"

namespace orovorirur {

bool ChipEraser::ChipErase() {
  if (c_.link.SendAndMatchHex(std::string(1, isp::kChipErase), isp::kAckHex)) return true;
  c_.connection.ClosePort();
  return false;
}

void ChipEraser::cbEraseClick() {
  if (c_.dialogs.Ask(msg::kAskErase, Buttons::kYesNo) != Answer::kYes) return;
  if (!c_.connection.BeginAvrCommand()) return;
  if (!ChipErase()) c_.dialogs.ShowMessage(msg::kFlashEraseError);
  c_.connection.EndCommand();
}

}  // namespace orovorirur
