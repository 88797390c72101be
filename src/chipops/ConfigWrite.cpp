#include "chipops/ConfigWrite.h"

#include <string>

#include "image/HexText.h"
#include "protocol/Commands.h"
#include "ui/Messages.h"

namespace orovorirur {

bool ConfigWriter::WaitWriteAck() {
  return c_.link.SendAndMatchHex("", isp::kFuseWriteAckHex);
}

bool ConfigWriter::SendWrite(std::uint8_t op, std::uint8_t value) {
  if (!c_.link.Send(isp::WriteConfigCommand(op, value))) return false;
  c_.link.ReceivedHex.clear();
  return WaitWriteAck();
}

bool ConfigWriter::FailAck(const char* what) {
  return c_.Fail(c_.link.StopRequested() ? OutcomeKind::kInterrupted : OutcomeKind::kProgrammer,
                 std::nullopt,
                 std::string("the programmer did not acknowledge the ") + what + " write");
}

void ConfigWriter::NoteReadBack(const char* what, std::uint8_t written, std::uint8_t read,
                                bool answered, bool& ok) {
  // The first problem decides the outcome.
  if (!ok) return;
  if (!answered) {
    ok = c_.Fail(OutcomeKind::kProgrammer, std::nullopt,
                 std::string("the programmer did not answer the read-back of the ") + what);
  } else if (read != written) {
    ok = c_.Fail(OutcomeKind::kMismatch, std::nullopt,
                 std::string("the ") + what + " reads back 0x" + HexByte(read) + ", not 0x" +
                     HexByte(written));
  }
}

bool ConfigWriter::WriteFuses() {
  const std::uint8_t low = options_.ComposeFuseL();
  if (!SendWrite(isp::kWriteFuseLowOp, low)) {
    c_.dialogs.ShowMessage(msg::kFuseWriteError);
    c_.connection.LeaveProgrammingMode();
    c_.connection.ClosePort();
    return FailAck("low fuse");
  }
  const std::uint8_t high = options_.ComposeFuseH();
  if (!SendWrite(isp::kWriteFuseHighOp, high)) {
    c_.connection.LeaveProgrammingMode();
    c_.dialogs.ShowMessage(msg::kFuseWriteError);
    c_.connection.ClosePort();
    return FailAck("high fuse");
  }
  const std::uint8_t readLow = reader_.ReadFuseL();
  const bool lowAnswered = reader_.Answered();
  const std::uint8_t readHigh = reader_.ReadFuseH();
  const bool highAnswered = reader_.Answered();
  if (readLow != low || readHigh != high) {
    c_.dialogs.ShowMessage(std::string(msg::kFuseWriteError) +
                           "\r Writen FuseL: " + std::to_string(low) + "\r" +
                           "Reading FuseL: " + std::to_string(readLow) + "\r" +
                           " Writen FuseH: " + std::to_string(high) + "\r" +
                           "Reading FuseH: " + std::to_string(readHigh));
  }
  bool ok = true;
  NoteReadBack("low fuse", low, readLow, lowAnswered, ok);
  NoteReadBack("high fuse", high, readHigh, highAnswered, ok);
  return ok;
}

bool ConfigWriter::WriteLockBits() {
  const std::uint8_t lock = options_.ComposeLockByte();
  if (!SendWrite(isp::kWriteLockOp, lock)) {
    c_.dialogs.ShowMessage(msg::kLockWriteAckError);
    c_.connection.LeaveProgrammingMode();
    c_.connection.ClosePort();
    return FailAck("lock byte");
  }
  const std::uint8_t readLock = reader_.ReadLockBits();
  const bool answered = reader_.Answered();
  if (readLock != lock) {
    c_.dialogs.ShowMessage(std::string(msg::kLockWriteError) + "\r  Writen: " +
                           std::to_string(lock) + "\r" + "  Reading: " + std::to_string(readLock));
  }
  bool ok = true;
  NoteReadBack("lock byte", lock, readLock, answered, ok);
  return ok;
}

Outcome ConfigWriter::WriteConfigurationBits1Click() {
  if (Outcome begun = c_.connection.BeginAvrCommand(); !begun.Succeeded()) return begun;
  // After an unacknowledged fuse write the port is closed already; the lock write still runs,
  // finds no answer and says so too.
  const bool fuses = WriteFuses();
  const Outcome fuseFailure = c_.failure;
  const bool lock = WriteLockBits();
  const Outcome outcome = !fuses ? fuseFailure : !lock ? c_.failure : Outcome::Success();
  c_.connection.EndCommand();
  return outcome;
}

}  // namespace orovorirur
