#include "protocol/Connection.h"

#include "comport/ComPort.h"
#include "comport/OpenFailure.h"
#include "protocol/Commands.h"
#include "ui/Messages.h"

namespace orovorirur {

namespace {
constexpr std::uint8_t kSettleTicks = 10;
}  // namespace

Connection::Connection(CommandLink& link, MainWindowModel& form, Dialogs& dialogs)
    : link_(link), form_(form), dialogs_(dialogs) {}

bool Connection::OpenPort() {
  Transport& port = link_.Port();
  const std::string name = form_.cbPort.Text();
  if (!name.empty()) port.SetPortName(name);
  if (!port.Connected()) {
    if (!name.empty() && port.LastOpenErrno() != 0) {
      // The caller shows "Port not Opened"; the reason goes where it stays visible.
      const std::string reason =
          DescribeOpenFailure(DevicePathForPortName(name), port.LastOpenErrno());
      form_.StatusBar.SetText(reason);
      form_.lbReadData.Add(reason);
    }
    return false;
  }
  form_.StatusBar.SetText("Port " + name + " Open");
  port.SetQueueSizes();
  UpdatePortControls();
  port.SetReaderActive(true);
  form_.cbPort.SetEnabled(false);
  link_.Timer1().SetEnabled(true);
  link_.TickCount = 0;
  while (link_.TickCount < kSettleTicks) link_.PumpMessages();
  link_.Timer1().SetEnabled(false);
  return true;
}

void Connection::ClosePort() {
  if (link_.Port().Connected() && link_.Port().HungUp()) {
    form_.lbReadData.Add("Port " + link_.Port().PortName() + ": the device went away (unplugged?)");
  }
  link_.Port().Close();
  link_.Port().SetReaderActive(false);
  form_.cbPort.SetEnabled(true);
  form_.StatusBar.SetText("");
  UpdatePortControls();
}

void Connection::UpdatePortControls() {
  form_.cbPort.SetEnabled(!link_.Port().Connected());
}

bool Connection::ConnectProgrammer() {
  auto fail = [this] {
    dialogs_.Beep();
    dialogs_.ShowMessage(msg::kProgrammerSilent);
    link_.LeaveProgrammingMode();
    return false;
  };
  auto log = [this](const char* line) { form_.lbReadData.Add(line); };
  const auto one = [](char c) { return std::string(1, c); };

  form_.lbReadData.Clear();
  if (!link_.SendAndMatchText(one(isp::kIdentify), isp::kIdentifyReply)) return fail();
  form_.Avrisp.SetText(link_.ReceivedText);
  log("Avr isp_ok");
  if (!link_.SendAndMatchHex(one(isp::kAcknowledge), isp::kAckHex)) return fail();
  log("Ack_ok");
  BlockFlag = link_.SendAndMatchHex(one(isp::kBlockSupport), isp::kBlockSupportHex);
  if (!link_.SendAndMatchText(one(isp::kSoftwareVersion), isp::kVersionReply)) return fail();
  form_.Swver.SetText(link_.ReceivedText.substr(0, 1) + "." + link_.ReceivedText.substr(1, 1));
  log("U2_ok");
  // "T" and "A" go out back to back: the programmer takes the "A" as T's argument and answers
  // the pair with one 0x0D.
  link_.SendAndCollect(one(isp::kSelectDevice), 0);
  log("T_ok");
  if (!link_.SendAndMatchHex(one(isp::kSetAddress), isp::kAckHex)) return fail();
  log("A_ok");
  if (!link_.SendAndMatchHex(one(isp::kEnterProgramming), isp::kAckHex)) return fail();
  log("P_ok");
  link_.Timer1().SetEnabled(false);
  return true;
}

void Connection::ReadSignature() {
  if (link_.SendAndMatchHex(std::string(1, isp::kReadSignature), isp::kSignatureHex)) {
    form_.lbReadData.Add("Signature_ok");
    form_.Signature.SetText(link_.ReceivedHex);
    link_.ClearReceived();
    return;
  }
  link_.Timer1().SetEnabled(false);
  dialogs_.ShowMessage(msg::kIspError);
  link_.LeaveProgrammingMode();
}

void Connection::ReadCalibrationByte() {
  link_.ClearReceived();
  link_.Port().SendText(isp::kReadCalibration);
  link_.Timer1().SetEnabled(true);
  link_.TickCount = 0;
  while (link_.TickCount < kShortReadLimit) {
    if (link_.ReceivedHex.size() >= 6 && link_.ReceivedHex.compare(4, 2, "0D") == 0) {
      form_.lbReadData.Add("Calibr_ok");
      const std::string digits = link_.ReceivedHex.substr(1, 2);
      form_.lbReadData.Add("$" + digits);
      link_.TickCount = kShortReadSuccessTicks;
      link_.Timer1().SetEnabled(false);
      link_.ClearReceived();
      form_.Calibration.SetText("0x" + digits);
      return;
    }
    link_.PumpMessages();
  }
  link_.Timer1().SetEnabled(false);
  dialogs_.ShowMessage(msg::kCalibrationError);
}

bool Connection::BeginAvrCommand() {
  if (!OpenPort()) {
    dialogs_.ShowMessage(msg::kPortNotOpened);
    return false;
  }
  if (!ConnectProgrammer()) {
    link_.LeaveProgrammingMode();
    ClosePort();
    return false;
  }
  return true;
}

void Connection::ReadDevicePanel() {
  if (!BeginAvrCommand()) return;
  ReadSignature();
  ReadCalibrationByte();
  EndCommand();
}

void Connection::EndCommand() {
  link_.LeaveProgrammingMode();
  ClosePort();
}

}  // namespace orovorirur
