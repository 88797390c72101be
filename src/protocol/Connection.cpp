#include "protocol/Connection.h"

#include "comport/OpenFailure.h"
#include "protocol/Commands.h"
#include "protocol/Signature.h"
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
    // The caller shows "Port not Opened"; the reason travels in the command's outcome.
    if (name.empty()) {
      open_failure_ = "no serial port is selected";
    } else if (port.LastOpenErrorCode() != 0) {
      open_failure_ = DescribeOpenFailure(name, port.LastOpenErrorCode());
    } else {
      open_failure_ = name + ": the port did not open";
    }
    return false;
  }
  port_trouble_.clear();
  form_.StatusBar.SetText("Port " + name + " Open");
  port.SetQueueSizes();
  UpdatePortControls();
  port.SetReaderActive(true);
  form_.cbPort.SetEnabled(false);
  link_.Timer1().SetEnabled(true);
  PrepareScopeBitmap();
  link_.TickCount = 0;
  while (link_.TickCount < kSettleTicks) link_.PumpMessages();
  link_.Timer1().SetEnabled(false);
  return true;
}

void Connection::PrepareScopeBitmap() {
  Bitmap& bitmap = form_.ScopeBitmap;
  bitmap.PenWidth = 1;
  bitmap.PenColour = kBlack;
  bitmap.BrushColour = kGreen;
  bitmap.SetSize(form_.Image1.width, form_.Image1.height);
  bitmap.MoveTo(0, form_.Image1.height / 2);
  bitmap.Fill();
}

void Connection::ClosePort() {
  Transport& port = link_.Port();
  if (port.Connected()) {
    std::string trouble = port.HungUp() ? "the device went away (unplugged?)" : "";
    if (const std::string fault = port.LastFault(); !fault.empty()) {
      trouble += (trouble.empty() ? "" : "; ") + fault;
    }
    if (!trouble.empty()) {
      port_trouble_ = "Port " + port.PortName() + ": " + trouble;
      form_.lbReadData.Add(port_trouble_);
    }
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
  char step = isp::kIdentify;
  auto fail = [this, &step] {
    handshake_failure_ = std::string("the programmer did not answer \"") + step +
                         "\" as expected during the handshake";
    dialogs_.Beep();
    dialogs_.ShowMessage(msg::kProgrammerSilent);
    link_.LeaveProgrammingModeRegardless();
    return false;
  };
  auto log = [this](const char* line) { form_.lbReadData.Add(line); };
  const auto one = [](char c) { return std::string(1, c); };

  form_.lbReadData.Clear();
  signature_refused_ = false;
  if (!link_.SendAndMatchText(one(isp::kIdentify), isp::kIdentifyReply)) return fail();
  form_.Avrisp.SetText(link_.ReceivedText);
  log("Avr isp_ok");
  step = isp::kAcknowledge;
  if (!link_.SendAndMatchHex(one(isp::kAcknowledge), isp::kAckHex)) return fail();
  log("Ack_ok");
  BlockFlag = link_.SendAndMatchHex(one(isp::kBlockSupport), isp::kBlockSupportHex);
  step = isp::kSoftwareVersion;
  if (!link_.SendAndMatchText(one(isp::kSoftwareVersion), isp::kVersionReply)) return fail();
  form_.Swver.SetText(link_.ReceivedText.substr(0, 1) + "." + link_.ReceivedText.substr(1, 1));
  log("U2_ok");
  // "T" and "A" go out back to back: the programmer takes the "A" as T's argument and answers
  // the pair with one 0x0D.
  step = isp::kSelectDevice;
  if (!link_.SendAndCollect(one(isp::kSelectDevice), 0)) return fail();  // only a refused write
  log("T_ok");
  step = isp::kSetAddress;
  if (!link_.SendAndMatchHex(one(isp::kSetAddress), isp::kAckHex)) return fail();
  log("A_ok");
  step = isp::kEnterProgramming;
  if (!link_.SendAndMatchHex(one(isp::kEnterProgramming), isp::kAckHex)) return fail();
  log("P_ok");
  link_.Timer1().SetEnabled(false);
  return !check_signature_ || CheckSignature();
}

bool Connection::CheckSignature() {
  constexpr std::int32_t kThreeBytesHex = 9;
  std::string found;
  if (link_.SendAndCollectExactly(std::string(1, isp::kReadSignature), kThreeBytesHex)) {
    const Signature signature =
        SignatureFromReply(static_cast<std::uint8_t>(link_.ReceivedByte(1)),
                           static_cast<std::uint8_t>(link_.ReceivedByte(2)),
                           static_cast<std::uint8_t>(link_.ReceivedByte(3)));
    if (signature == kAtmega8Signature) return true;
    found = "the chip's signature is " + DescribeForeignSignature(signature) +
            ", not the ATmega8's " + SignatureText(kAtmega8Signature);
    signature_refused_ = true;
  } else {
    found = "the programmer did not answer the signature read with three bytes";
  }
  link_.Timer1().SetEnabled(false);
  handshake_failure_ = found + ": nothing was read or written";
  dialogs_.ShowMessage(msg::kIspError);
  link_.LeaveProgrammingMode();
  return false;
}

bool Connection::ReadSignature() {
  if (link_.SendAndMatchHex(std::string(1, isp::kReadSignature), isp::kSignatureHex)) {
    form_.lbReadData.Add("Signature_ok");
    form_.Signature.SetText(link_.ReceivedHex);
    link_.ClearReceived();
    return true;
  }
  link_.Timer1().SetEnabled(false);
  dialogs_.ShowMessage(msg::kIspError);
  link_.LeaveProgrammingModeRegardless();
  return false;
}

bool Connection::ReadCalibrationByte() {
  link_.ClearReceived();
  const bool sent = link_.Send(isp::kReadCalibration);
  link_.Timer1().SetEnabled(true);
  link_.TickCount = 0;
  while (sent && link_.TickCount < kShortReadLimit) {
    if (link_.ReceivedHex.size() >= 6 && link_.ReceivedHex.compare(4, 2, "0D") == 0) {
      form_.lbReadData.Add("Calibr_ok");
      const std::string digits = link_.ReceivedHex.substr(1, 2);
      form_.lbReadData.Add("$" + digits);
      link_.TickCount = kShortReadSuccessTicks;
      link_.Timer1().SetEnabled(false);
      link_.ClearReceived();
      form_.Calibration.SetText("0x" + digits);
      return true;
    }
    link_.PumpMessages();
  }
  link_.Timer1().SetEnabled(false);
  dialogs_.ShowMessage(msg::kCalibrationError);
  return false;
}

Outcome Connection::PortFailure() const {
  return Outcome::Failure(OutcomeKind::kPortNotOpened, open_failure_);
}

Outcome Connection::HandshakeFailure() const {
  return Outcome::Failure(OutcomeKind::kProgrammer, handshake_failure_);
}

Outcome Connection::SignatureFailure() {
  return Outcome::Failure(OutcomeKind::kProgrammer,
                          "the chip did not answer with the ATmega8's signature");
}

Outcome Connection::CalibrationFailure() {
  return Outcome::Failure(OutcomeKind::kProgrammer, "the calibration byte could not be read");
}

Outcome Connection::BeginAvrCommand() {
  if (!OpenPort()) {
    dialogs_.ShowMessage(msg::kPortNotOpened);
    return PortFailure();
  }
  if (!ConnectProgrammer()) {
    link_.LeaveProgrammingModeRegardless();
    ClosePort();
    return HandshakeFailure();
  }
  return Outcome::Success();
}

Outcome Connection::ReadDevicePanel() {
  if (Outcome begun = BeginAvrCommand(); !begun.Succeeded()) return begun;
  const bool signature = ReadSignature();
  const bool calibration = ReadCalibrationByte();
  EndCommand();
  if (!signature) return SignatureFailure();
  if (!calibration) return CalibrationFailure();
  return Outcome::Success("identified the programmer and the ATmega8");
}

void Connection::EndCommand() {
  link_.LeaveProgrammingModeRegardless();
  ClosePort();
}

}  // namespace orovorirur
