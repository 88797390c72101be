#include "chipops/ConfigRead.h"

#include <string_view>

#include "chipops/ConfigDescription.h"
#include "protocol/Commands.h"
#include "ui/Messages.h"

namespace orovorirur {

namespace {

struct ByteRead {
  std::string_view command;
  const char* log_line;
  const char* name;
};

constexpr ByteRead kLowFuseRead{isp::kReadFuseLow, "FuseL_ok", "low fuse"};
constexpr ByteRead kHighFuseRead{isp::kReadFuseHigh, "FuseH_ok", "high fuse"};
constexpr ByteRead kLockRead{isp::kReadLock, "Lock_ok", "lock byte"};

}  // namespace

std::uint8_t ConfigReader::Read(Byte which) {
  const ByteRead& read = which == Byte::kLowFuse    ? kLowFuseRead
                         : which == Byte::kHighFuse ? kHighFuseRead
                                                    : kLockRead;
  CommandLink& link = c_.link;
  answered_ = false;
  link.ClearReceived();
  const bool sent = link.Send(read.command);
  link.Timer1().SetEnabled(true);
  link.TickCount = 0;
  while (sent && link.TickCount < kShortReadLimit) {
    // The reply is the chip's byte and then 0x0D; whatever follows does not matter.
    if (link.ReceivedHex.size() >= 6 && link.ReceivedHex.compare(4, 2, "0D") == 0) {
      c_.form.lbReadData.Add(read.log_line);
      const auto value = static_cast<std::uint8_t>(link.ReceivedByte(1));
      const std::string bits = BitString(value);
      c_.form.lbReadData.Add(bits);
      link.TickCount = kShortReadSuccessTicks;
      link.Timer1().SetEnabled(false);
      answered_ = true;
      switch (which) {
        case Byte::kLowFuse:
          options_.ShowFuseL(bits);
          read_low_ = value;
          break;
        case Byte::kHighFuse:
          options_.ShowFuseH(bits);
          read_high_ = value;
          break;
        case Byte::kLock:
          link.ClearReceived();
          options_.ShowLockBits(bits);
          read_lock_ = value;
          break;
      }
      return value;
    }
    link.PumpMessages();
  }
  link.Timer1().SetEnabled(false);
  // A silent lock read once checked every lock box, and the next write then locked the chip:
  // the controls keep what they showed.
  c_.Fail(link.StopRequested() ? OutcomeKind::kInterrupted : OutcomeKind::kProgrammer, std::nullopt,
          std::string("the programmer did not answer the ") + read.name + " read");
  return 0;
}

std::uint8_t ConfigReader::ReadFuseL() {
  return Read(Byte::kLowFuse);
}

std::uint8_t ConfigReader::ReadFuseH() {
  return Read(Byte::kHighFuse);
}

std::uint8_t ConfigReader::ReadLockBits() {
  const std::uint8_t lock = Read(Byte::kLock);
  lock_answered_ = answered_;
  return lock;
}

Outcome ConfigReader::ChipLocked() const {
  Outcome locked = lock_answered_
                       ? Outcome::Failure(OutcomeKind::kProgrammer,
                                          "the lock byte reads 0x00 (a locked chip, or none)")
                       : c_.failure;
  locked.detail += "; the fuses were not read";
  return locked;
}

Outcome ConfigReader::ReadFuses() {
  std::optional<Outcome> failed;
  ReadFuseL();
  if (!answered_) failed = c_.failure;
  ReadFuseH();
  if (!answered_ && !failed) failed = c_.failure;
  return failed ? *failed : Outcome::Success();
}

Outcome ConfigReader::ReadLockAndFuses() {
  if (ReadLockBits() == 0) {
    c_.dialogs.ShowMessage(msg::kChipLocked);
    return ChipLocked();
  }
  return ReadFuses();
}

Outcome ConfigReader::SecurityAndConfigurationBits1Click() {
  if (Outcome begun = c_.connection.BeginAvrCommand(); !begun.Succeeded()) return begun;
  std::optional<Outcome> failed;
  if (!c_.connection.ReadSignature()) {
    failed = Connection::SignatureFailure();
  }
  if (ReadLockBits() == 0) {
    c_.dialogs.ShowMessage(msg::kChipLocked);
    // Like every other command it leaves programming mode and closes the port.
    c_.connection.EndCommand();
    Outcome locked = ChipLocked();
    if (failed) locked.detail = failed->detail + "; " + locked.detail;
    return locked;
  }
  const Outcome fuses = ReadFuses();
  if (!fuses.Succeeded() && !failed) failed = fuses;
  if (!c_.connection.ReadCalibrationByte() && !failed) {
    failed = Connection::CalibrationFailure();
  }
  c_.connection.EndCommand();
  return failed ? *failed : Outcome::Success("read " + ConfigurationBytesText(options_));
}

}  // namespace orovorirur
