#include "chipops/EepromWrite.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include "chipops/UnfinishedWrite.h"

#include "chipops/Mismatch.h"
#include "eventloop/EventLoop.h"
#include "image/HexText.h"
#include "image/ImageFit.h"
#include "protocol/Commands.h"
#include "ui/Messages.h"
#include "ui/OutcomeSteps.h"
#include "ui/Summary.h"

namespace orovorirur {

namespace {

constexpr int kBlockBytes = 128;
const std::string kBlockLoadEeprom = isp::Bytes({'B', 0x00, kBlockBytes, 'E'});

// The programmer acknowledges a block only once the chip has programmed it, up to 9 ms a byte:
// more than a second for 128 bytes, far beyond the usual wait. Wait that long and the usual on
// top, in ticks.
constexpr std::uint8_t BlockAckTicks() {
  constexpr auto programming = kBlockBytes * std::chrono::microseconds(9000);
  constexpr auto ticks =
      (programming + kTickInterval - std::chrono::microseconds(1)) / kTickInterval;
  return static_cast<std::uint8_t>(std::min<long long>(255, ticks + kMatchLimit));
}

}  // namespace

bool EepromWriter::ConnectOrReport(const char* message) {
  if (c_.connection.ConnectProgrammer()) return true;
  c_.failure = c_.connection.HandshakeFailure();
  ReportFailure(message);
  return false;
}

void EepromWriter::ReportFailure(const char* message) {
  progress_.Finish();
  c_.connection.LeaveProgrammingMode();
  c_.dialogs.ShowMessage(message);
}

bool EepromWriter::EndWrite(bool ok) {
  if (!(ok && c_.LeaveProgrammingMode())) {
    ReportFailure(msg::kFlashWriteError);
    return false;
  }
  progress_.Complete();
  progress_.Finish();
  return true;
}

std::vector<int> EepromWriter::AddressesUpTo(std::int32_t count) const {
  const int last = std::min<std::int32_t>(count, kLastEepromAddress);
  std::vector<int> addresses;
  for (int a = 0; a <= last; ++a) {
    if (c_.EepromImage.Holds(a)) addresses.push_back(a);
  }
  return addresses;
}

std::int32_t EepromWriter::BytesOfImage() const {
  return c_.EepromImage.HeldCount(kEepromBytes);
}

void EepromWriter::Acknowledged(int address) {
  ++acknowledged_count_;
  last_acknowledged_ = address;
}

bool EepromWriter::WriteByteAt(int address) {
  const auto at = static_cast<std::uint32_t>(address);
  const std::string write = isp::Bytes(
      {static_cast<std::uint8_t>(isp::kWriteEepromByte), c_.EepromImage.ByteAt(address + 1)});
  if (c_.link.SendAndMatchHex(isp::AddressCommand(at), isp::kAckHex) &&
      c_.link.SendAndMatchHex(write, isp::kAckHex)) {
    Acknowledged(address);
    return true;
  }
  return c_.FailTransaction(at);
}

bool EepromWriter::WriteEepromBytes(std::int32_t count) {
  const std::vector<int> addresses = AddressesUpTo(count);
  acknowledged_count_ = 0;
  last_acknowledged_ = -1;
  if (!ConnectOrReport(msg::kFlashWriteError)) return false;
  progress_.Begin("Write Eeprom", static_cast<int>(addresses.size()));
  bool ok = true;
  for (const int a : addresses) {
    ok = !c_.StopAt(static_cast<std::uint32_t>(a)) && WriteByteAt(a);
    if (!ok) break;
    progress_.Set(acknowledged_count_);
  }
  return EndWrite(ok);
}

bool EepromWriter::WriteEepromBlocks(std::int32_t count) {
  const int lastBlock = std::min(count, kLastEepromAddress) / kBlockBytes;
  acknowledged_count_ = 0;
  last_acknowledged_ = -1;
  progress_.Begin("Write Eeprom", lastBlock + 1, /*resetProgress=*/false);
  std::string data(kBlockBytes, '\0');
  bool ok = true;
  for (int k = 0; k <= lastBlock && ok; ++k) {
    const int a = kBlockBytes * k;
    const auto address = static_cast<std::uint32_t>(a);
    const std::int32_t held =
        c_.EepromImage.HeldCount(a + kBlockBytes) - c_.EepromImage.HeldCount(a);
    if (held != kBlockBytes) {
      // A block the file gives only some bytes of: those go one by one, the rest stay as they are.
      for (int i = 0; i < kBlockBytes && ok; ++i) {
        if (!c_.EepromImage.Holds(a + i)) continue;
        ok = !c_.StopAt(static_cast<std::uint32_t>(a + i)) && WriteByteAt(a + i);
      }
      if (ok) progress_.Set(k + 1);
      continue;
    }
    if (c_.StopAt(address)) {
      ok = false;
      break;
    }
    for (int i = 0; i < kBlockBytes; ++i) {
      data[static_cast<std::size_t>(i)] = static_cast<char>(c_.EepromImage.ByteAt(a + 1 + i));
    }
    ok = c_.link.SendAndMatchHex(isp::AddressCommand(address), isp::kAckHex) &&
         c_.link.SendAndMatchHex(kBlockLoadEeprom, "");
    if (ok) {
      ok = c_.link.Send(data) && c_.link.MatchHexPrefix(isp::kAckHex, BlockAckTicks());
    }
    if (!ok) {
      c_.FailTransaction(address);
      break;
    }
    acknowledged_count_ += kBlockBytes;
    last_acknowledged_ = a + kBlockBytes - 1;
    progress_.Set(k + 1);
  }
  return EndWrite(ok);
}

bool EepromWriter::VerifyEepromBytes(std::int32_t count) {
  const std::vector<int> addresses = AddressesUpTo(count);
  if (!ConnectOrReport(msg::kVerifyFlashError)) return false;
  progress_.Begin("Verify Eeprom", static_cast<int>(addresses.size()));
  bool ok = true;
  int compared = 0;
  for (const int a : addresses) {
    const auto address = static_cast<std::uint32_t>(a);
    const auto value = ReadEepromByteAt(c_, address);
    if (!value) {
      ok = false;
      break;
    }
    const std::string expected = c_.EepromImage.HexAt(a + 1);
    const std::string read = HexByte(*value);
    if (read != expected) {
      c_.dialogs.ShowMessage(WrittenReadText(address, expected, read));
      ok = c_.Fail(OutcomeKind::kMismatch, address, DifferenceDetail(expected, read));
      break;
    }
    progress_.Set(++compared);
  }
  if (!(ok && c_.LeaveProgrammingMode())) {
    ReportFailure(msg::kVerifyFlashError);
    return false;
  }
  // The windows stay as the caller set them.
  progress_.Complete();
  c_.form.TForm3.Close();
  return true;
}

Outcome EepromWriter::CheckImageFits(const char* message) {
  Outcome fits = orovorirur::CheckImageFits(c_.EepromImage, kEepromBytes, kEepromMemory,
                                            "the EEPROM image is empty: open an EEPROM file first");
  if (!fits.Succeeded()) c_.dialogs.ShowMessage(message);
  return fits;
}

Outcome EepromWriter::WriteFailure() const {
  const std::string held = acknowledged_count_ == 0
                               ? "nothing was written"
                               : std::to_string(acknowledged_count_) + " of the file's " +
                                     std::to_string(BytesOfImage()) +
                                     " EEPROM bytes are written, up to " +
                                     HexAddress(static_cast<std::uint32_t>(last_acknowledged_));
  return UnfinishedWrite(c_.failure, held, steps::kEepromWrite);
}

std::string EepromWriter::FileBytesText() const {
  return ByteCount(static_cast<std::size_t>(BytesOfImage())) + " of EEPROM at the file's addresses";
}

Outcome EepromWriter::WriteAndVerifyBytes(std::int32_t count) {
  const bool written = WriteEepromBytes(count);
  Outcome outcome =
      written ? Outcome::Success("wrote and verified " + FileBytesText()) : WriteFailure();
  // The verify follows even a failed write, as it always has, but not a stop request.
  if (!written && c_.link.StopRequested()) return outcome;
  const bool verified = VerifyEepromBytes(count);
  if (written && !verified) {
    outcome = c_.failure;
    outcome.step = steps::kEepromVerify;
  }
  return outcome;
}

Outcome EepromWriter::WriteEeprom1Click() {
  const std::int32_t count = c_.EepromImage.DataCount;
  if (Outcome fits = CheckImageFits(msg::kBufferEmptyHex); !fits.Succeeded()) {
    return fits;
  }
  if (!c_.connection.OpenPort()) {
    c_.dialogs.ShowMessage(msg::kPortNotOpened);
    return c_.connection.PortFailure();
  }
  progress_.DisableWindows();
  const Outcome outcome = WriteAndVerifyBytes(count);
  progress_.EnableWindows();
  c_.connection.EndCommand();
  return outcome;
}

Outcome EepromWriter::BitBtn1Click() {
  const std::int32_t count = c_.EepromImage.DataCount;
  if (Outcome fits = CheckImageFits(msg::kBufferEmptyEep); !fits.Succeeded()) {
    return fits;
  }
  if (Outcome begun = c_.connection.BeginAvrCommand(); !begun.Succeeded()) return begun;
  progress_.DisableWindows();
  Outcome outcome = Outcome::Success("wrote and verified " + FileBytesText());
  if (c_.connection.BlockFlag) {
    if (!WriteEepromBlocks(count)) {
      outcome = WriteFailure();
    } else if (!VerifyEepromBytes(count)) {
      // The blocks are acknowledged as received, not as programmed: only reading them back
      // shows a cell that did not take its byte.
      outcome = c_.failure;
      outcome.step = steps::kEepromVerify;
    }
  } else {
    outcome = WriteAndVerifyBytes(count);
  }
  progress_.EnableWindows();
  c_.connection.EndCommand();
  return outcome;
}

Outcome EepromWriter::VerifuProgramEeprom1Click() {
  // An image without bytes would compare nothing and pass.
  if (Outcome fits = CheckImageFits(msg::kBufferEmptyHex); !fits.Succeeded()) {
    return fits;
  }
  if (!c_.connection.OpenPort()) {
    c_.dialogs.ShowMessage(msg::kPortNotOpened);
    return c_.connection.PortFailure();
  }
  // The verify connects again by itself, so a failed handshake here is only reported.
  if (!c_.connection.ConnectProgrammer()) c_.dialogs.ShowMessage(msg::kVerifyEepromConnectError);
  progress_.DisableWindows();
  const bool ok = VerifyEepromBytes(kLastEepromAddress);
  progress_.EnableWindows();
  c_.connection.ClosePort();
  return ok ? Outcome::Success("verified " + FileBytesText()) : c_.failure;
}

}  // namespace orovorirur
