// "ReadAll" for a 24Cxx: every byte of the chip into the buffer, 16 to a log line.
#include <vector>

#include "serialeeprom/SerialEepromDump.h"
#include "serialeeprom/SerialEepromOperations.h"
#include "ui/Messages.h"
#include "ui/Summary.h"

namespace orovorirur {

Outcome SerialEepromOperations::cb24C08Click() {
  const SelectedChip chip = Selected();
  const std::int32_t last = chip.last;
  if (last == 0) {
    return Outcome::Failure(OutcomeKind::kUsage, "no serial EEPROM (24C01..24C16) is selected");
  }
  if (!c_.connection.OpenPort()) {
    c_.dialogs.ShowMessage(msg::kPortNotOpenedQuestion);
    return c_.connection.PortFailure();
  }
  const std::string failed = chip.name + ":\r" + msg::kSerialEepromReadError;
  buffer_.clear();
  if (!EnterProgrammingMode()) return Failed(failed);
  c_.form.lbReadData.Clear();
  progress_.Begin("Read: " + chip.name + " Eeprom", last);
  std::vector<std::uint8_t> line;
  line.reserve(kSerialEepromDumpBytes);
  for (std::int32_t address = 0; address <= last; ++address) {
    const auto at = static_cast<std::uint32_t>(address);
    if (c_.StopAt(at)) return Failed(failed);
    const auto value = ReadByteAt(address);
    if (!value) return Failed(failed);
    line.push_back(*value);
    buffer_.push_back(*value);
    if (line.size() == kSerialEepromDumpBytes) {
      c_.form.lbReadData.Add(SerialEepromDumpLine(
          static_cast<std::uint32_t>(address + 1 - kSerialEepromDumpBytes), line));
      line.clear();
    }
    if (address % 32 == 31) progress_.Set(address + 32);
  }
  progress_.Set(last + 1);
  progress_.Complete();
  progress_.Finish();
  // The programmer leaves programming mode, as after every other command.
  c_.connection.EndCommand();
  return Outcome::Success("read " + ByteCount(buffer_.size()) + " of the " + chip.name);
}

}  // namespace orovorirur
