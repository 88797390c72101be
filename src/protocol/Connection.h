#pragma once
// Opening and closing the port around every command, the identification handshake, and the two
// small reads that fill the device panel.

#include <string>

#include "protocol/Transactions.h"
#include "ui/Dialogs.h"
#include "ui/MainWindowModel.h"
#include "ui/Outcome.h"

namespace orovorirur {

class Connection {
 public:
  Connection(CommandLink& link, MainWindowModel& form, Dialogs& dialogs);

  // True when the programmer answered "b" with block support at the last handshake.
  bool BlockFlag = false;

  // With the check on, the handshake ends by reading the chip's signature and fails (as "Avr
  // Isp Error") unless it is the ATmega8's, so nothing is read from or written to another chip.
  void SetSignatureCheck(bool on) { check_signature_ = on; }
  // Whether the last handshake failed because the chip's signature was another one.
  bool SignatureRefused() const { return signature_refused_; }

  bool OpenPort();
  void ClosePort();
  void UpdatePortControls();
  bool ConnectProgrammer();
  // Both report a failure themselves; the result is for callers that need to know.
  bool ReadSignature();
  bool ReadCalibrationByte();
  bool LeaveProgrammingMode() { return link_.LeaveProgrammingMode(); }

  // The start of every microcontroller command: open the port ("Port not Opened" when it does
  // not) and connect; a failed connect leaves programming mode and closes the port. Success when
  // the programmer is in programming mode.
  Outcome BeginAvrCommand();
  // The end of every command: leave programming mode and close the port.
  void EndCommand();
  // Connects, reads the signature and the calibration byte into the device panel, and leaves.
  Outcome ReadDevicePanel();

  // The outcome of a command that stops because OpenPort failed: the OS reason as its detail.
  Outcome PortFailure() const;
  // The outcome of a command that stops because ConnectProgrammer failed: the step it failed at.
  Outcome HandshakeFailure() const;
  // The outcomes of a failed ReadSignature and ReadCalibrationByte.
  static Outcome SignatureFailure();
  static Outcome CalibrationFailure();
  // What went wrong with the port while it was open during the last command, else empty: "Port
  // /dev/ttyUSB0: the device went away (unplugged?)", "Port COM4: the port refused the write:
  // WriteFile: ...".
  const std::string& PortTrouble() const { return port_trouble_; }

 private:
  // The scope's trace starts afresh with every open: green, the pen at the left, mid-height.
  void PrepareScopeBitmap();
  // The signature check at the end of the handshake; false (and why noted) for another chip.
  bool CheckSignature();

  std::string open_failure_;
  std::string handshake_failure_;
  std::string port_trouble_;
  bool check_signature_ = false;
  bool signature_refused_ = false;
  CommandLink& link_;
  MainWindowModel& form_;
  Dialogs& dialogs_;
};

}  // namespace orovorirur
