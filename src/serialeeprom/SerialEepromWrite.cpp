// "Write All" and "VerifyAll" for a 24Cxx: FlashImage byte by byte into the chip, and compared
// with it.
#include <algorithm>
#include <string>

#include "chipops/Mismatch.h"
#include "chipops/UnfinishedWrite.h"
#include "image/HexText.h"
#include "image/ImageFit.h"
#include "serialeeprom/SerialEepromOperations.h"
#include "serialeeprom/SerialEepromSize.h"
#include "ui/Messages.h"
#include "ui/OutcomeSteps.h"
#include "ui/Summary.h"

namespace orovorirur {

namespace {

// What the chip holds after a write that stopped before `address`.
std::string WrittenBefore(std::int32_t address) {
  if (address <= 0) return "nothing was written";
  return "the chip is written up to " + HexAddress(static_cast<std::uint32_t>(address - 1));
}

}  // namespace

Outcome SerialEepromOperations::Write24CXXClick() {
  if (!c_.connection.OpenPort()) {
    c_.dialogs.ShowMessage(msg::kPortNotOpened);
    return c_.connection.PortFailure();
  }
  const SelectedChip chip = Selected();
  const std::int32_t last = chip.last;
  if (Outcome usable = CheckImage(chip); !usable.Succeeded()) return usable;
  // On the open port this only repeats the set-up and the settle wait.
  if (!c_.connection.OpenPort()) {
    c_.dialogs.ShowMessage(msg::kPortNotOpened);
    return c_.connection.PortFailure();
  }
  const std::string failed = chip.name + ":\r" + msg::kSerialEepromWriteError;
  if (!EnterProgrammingMode()) {
    c_.failure.detail += "; nothing was written";
    return Failed(failed);
  }
  progress_.Begin("Write:" + chip.name + " Eeprom", last);
  for (std::int32_t address = 0; address <= last; ++address) {
    const auto at = static_cast<std::uint32_t>(address);
    bool written = !c_.StopAt(at);
    if (written) {
      written = SetWriteAddress(address) && WriteByte(c_.FlashImage.ByteAt(address + 1));
      if (!written) c_.FailTransaction(at);
    }
    if (!written) {
      return UnfinishedWrite(Failed(failed), WrittenBefore(address), steps::kWrite);
    }
    if (address % 32 == 31) progress_.Set(address);
  }
  progress_.Complete();
  Outcome verified = Verify(chip);
  if (verified.Succeeded()) {
    verified.done = "wrote and verified " + SerialEepromMemoryName(chip.name, last);
    const auto from_file = std::min(c_.FlashImage.DataCount, last + 1);
    if (from_file <= last) {
      verified.done += " (" + ByteCount(static_cast<std::size_t>(from_file)) +
                       " from the file, 0xFF after them)";
    }
  } else {
    verified.step = steps::kVerify;
  }
  progress_.Finish();
  c_.connection.ClosePort();
  return verified;
}

Outcome SerialEepromOperations::Verify(std::optional<SelectedChip> written) {
  if (!c_.connection.OpenPort()) {
    c_.dialogs.ShowMessage(msg::kPortNotOpened);
    return c_.connection.PortFailure();
  }
  const SelectedChip chip = written.value_or(Selected());
  const std::int32_t last = chip.last;
  if (Outcome usable = CheckImage(chip); !usable.Succeeded()) return usable;
  c_.connection.OpenPort();
  const std::string failed = chip.name + ":\r" + msg::kSerialEepromReadError;
  if (!EnterProgrammingMode()) {
    // No address was reached: the message names the first.
    return Failed(failed + "0");
  }
  progress_.Begin("Verifu Eeprom:" + chip.name, last);
  for (std::int32_t address = 0; address <= last; ++address) {
    const auto at = static_cast<std::uint32_t>(address);
    // The message names the address where the verify ended.
    const auto stopped = [&] { return Failed(failed + std::to_string(address)); };
    if (c_.StopAt(at)) return stopped();
    const auto value = ReadByteAt(address);
    if (!value) return stopped();
    if (*value != c_.FlashImage.ByteAt(address + 1)) {
      c_.Fail(OutcomeKind::kMismatch, at,
              DifferenceDetail(c_.FlashImage.HexAt(address + 1), HexByte(*value)));
      c_.failure.found = *value;
      return stopped();
    }
    if (address % 32 == 31) progress_.Set(address);
  }
  progress_.Complete();
  progress_.Finish();
  // The programmer leaves programming mode, as after every other command.
  c_.connection.EndCommand();
  return Outcome::Success("verified " + SerialEepromMemoryName(chip.name, last) +
                          " against the file");
}

}  // namespace orovorirur
