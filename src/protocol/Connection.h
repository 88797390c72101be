#pragma once
// Opening and closing the port around every command, the identification handshake, and the two
// small reads that fill the device panel.

#include <string>

#include "protocol/Transactions.h"
#include "ui/Dialogs.h"
#include "ui/MainWindowModel.h"

namespace orovorirur {

class Connection {
 public:
  Connection(CommandLink& link, MainWindowModel& form, Dialogs& dialogs);

  // True when the programmer answered "b" with block support at the last handshake.
  bool BlockFlag = false;

  bool OpenPort();
  void ClosePort();
  void UpdatePortControls();
  bool ConnectProgrammer();
  void ReadSignature();
  void ReadCalibrationByte();
  bool LeaveProgrammingMode() { return link_.LeaveProgrammingMode(); }

  // The start of every microcontroller command: open the port ("Port not Opened" when it does
  // not) and connect; a failed connect leaves programming mode and closes the port. True when the
  // programmer is in programming mode.
  bool BeginAvrCommand();
  // The end of every command: leave programming mode and close the port.
  void EndCommand();
  // Connects, reads the signature and the calibration byte into the device panel, and leaves.
  void ReadDevicePanel();

 private:
  CommandLink& link_;
  MainWindowModel& form_;
  Dialogs& dialogs_;
};

}  // namespace orovorirur
