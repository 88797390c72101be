#include "chipops/ChipErase.h"

#include "protocol/Commands.h"

namespace orovorirur {

bool ChipEraser::ChipErase() {
  if (c_.link.SendAndMatchHex(std::string(1, isp::kChipErase), isp::kAckHex)) return true;
  c_.connection.ClosePort();
  return false;
}

void ChipEraser::cbEraseClick() {
  if (c_.dialogs.Ask("Are You Sure Erasing ?", Buttons::kYesNo) != Answer::kYes) return;
  if (!c_.connection.BeginAvrCommand()) return;
  if (!ChipErase()) c_.dialogs.ShowMessage("Avr Zovi Flash Erase Error");
  c_.connection.EndCommand();
}

}  // namespace orovorirur
