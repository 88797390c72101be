#include "chipops/ConfigWrite.h"

#include <string>

#include "chipops/ConfigDescription.h"
#include "image/HexText.h"
#include "protocol/Commands.h"
#include "ui/Messages.h"

namespace orovorirur {

namespace {
constexpr std::uint8_t kLockBitsMask = 0x3F;
}  // namespace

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
                                bool answered, bool& ok, bool clearedOnlyByErase) {
  // The first problem decides the outcome.
  if (!ok) return;
  if (!answered) {
    ok = c_.Fail(OutcomeKind::kProgrammer, std::nullopt,
                 std::string("the programmer did not answer the read-back of the ") + what);
  } else if (read != written) {
    std::string detail = std::string("the ") + what + " reads back 0x" + HexByte(read) +
                         ", not 0x" + HexByte(written);
    // A programmed lock bit (0) is not unprogrammed by writing 1: only a chip erase clears it.
    if (clearedOnlyByErase && (written & ~read & kLockBitsMask) != 0) {
      detail += ": programmed lock bits are cleared only by a chip erase";
    }
    ok = c_.Fail(OutcomeKind::kMismatch, std::nullopt, std::move(detail));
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
  NoteReadBack("lock byte", lock, readLock, answered, ok, /*clearedOnlyByErase=*/true);
  return ok;
}

std::vector<std::string> ConfigWriter::QuestionsBeforeWrite() const {
  std::vector<std::string> questions;
  if (!reader_.ControlsReadFromChip()) {
    std::string text =
        "The fuse and lock bits were not read from this chip: the boxes and lists show the "
        "program's own choices. Write them as they stand?";
    for (const std::string& line : ConfigurationMeaning(c_.form, options_)) text += "\r" + line;
    questions.push_back(std::move(text));
  }
  const int clock = c_.form.cbCksel.ItemIndex();
  const auto chip_low = reader_.LowFuseFromChip();
  const bool clock_changes = !chip_low || ClockItemOfCksel(*chip_low & 0x0F) != clock;
  if (const char* needs = ExternalClockNeed(clock); needs != nullptr && clock_changes) {
    questions.push_back("The clock choice \"" + c_.form.cbCksel.Text() + "\" needs " + needs +
                        ": without one the chip stops and no programmer reaches it.\rWrite the "
                        "low fuse 0x" +
                        HexByte(options_.ComposeFuseL()) + "?");
  }
  return questions;
}

Outcome ConfigWriter::WriteConfigurationBits1Click() {
  for (const std::string& question : QuestionsBeforeWrite()) {
    if (c_.dialogs.Ask(question, Buttons::kYesNoDefaultNo) != Answer::kYes) {
      return Outcome::Failure(OutcomeKind::kRefused, "the fuse and lock bytes were not written: " +
                                                         ConfigurationBytesText(options_) +
                                                         " not confirmed");
    }
  }
  const std::string writing = ConfigurationBytesText(options_);
  if (Outcome begun = c_.connection.BeginAvrCommand(); !begun.Succeeded()) return begun;
  // After an unacknowledged fuse write the port is closed already; the lock write still runs,
  // finds no answer and says so too.
  const bool fuses = WriteFuses();
  const Outcome fuseFailure = c_.failure;
  const bool lock = WriteLockBits();
  const Outcome outcome = !fuses  ? fuseFailure
                          : !lock ? c_.failure
                                  : Outcome::Success("wrote and read back " + writing);
  c_.connection.EndCommand();
  return outcome;
}

}  // namespace orovorirur
