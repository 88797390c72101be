#include "chipops/EepromRead.h"

#include "chipops/ReadListing.h"
#include "protocol/Commands.h"
#include "ui/Messages.h"
#include "ui/Summary.h"

namespace orovorirur {

namespace {
constexpr int kBytesPerLine = 16;
}  // namespace

std::optional<std::uint8_t> ReadEepromByteAt(ChipContext& c, std::uint32_t address) {
  if (c.StopAt(address)) return std::nullopt;
  if (!c.link.SendAndMatchHex(isp::AddressCommand(address), isp::kAckHex) ||
      !c.link.SendAndCollectExactly(std::string(1, isp::kReadEepromByte), 3)) {
    c.FailTransaction(address);
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(c.link.ReceivedByte(1));
}

bool EepromReader::ReadEepromBytes() {
  ListBox& view = c_.form.TForm6.ListBox1;
  view.Clear();
  c_.form.TForm6.window.SetCaption("Read EEprom to Bufer");
  progress_.Begin("Read Eeprom", kLastEepromAddress);
  read_bytes_.clear();
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kEepromBytes);
  bool ok = true;
  for (int a = 0; a <= kLastEepromAddress; ++a) {
    const auto value = ReadEepromByteAt(c_, static_cast<std::uint32_t>(a));
    if (!value) {
      ok = false;
      break;
    }
    bytes.push_back(*value);
    if (a % kBytesPerLine == kBytesPerLine - 1) {
      const int first = a - (kBytesPerLine - 1);
      view.Add(ReadListingLine(static_cast<std::uint32_t>(first),
                               std::span(bytes).subspan(static_cast<std::size_t>(first))));
      progress_.Set(a);
      view.SetItemIndex(view.Count() - 1);
    }
  }
  if (!ok) {
    progress_.Finish();
    c_.dialogs.ShowMessage(msg::kEepromReadError);
    return false;
  }
  // Only a whole read is kept for saving: a part of the EEPROM saved as if it were all of it
  // would be a wrong backup.
  read_bytes_ = std::move(bytes);
  progress_.Complete();
  progress_.Finish();
  c_.form.lbReadData.Clear();
  for (const std::string& line : view.Lines()) c_.form.lbReadData.Add(line);
  return true;
}

Outcome EepromReader::ReadEeprom1Click() {
  if (Outcome begun = c_.connection.BeginAvrCommand(); !begun.Succeeded()) return begun;
  progress_.DisableWindows();
  const bool ok = ReadEepromBytes();
  // The port closes even when leaving programming mode fails.
  c_.connection.EndCommand();
  return ok ? Outcome::Success("read " + ByteCount(read_bytes_.size()) + " of EEPROM") : c_.failure;
}

}  // namespace orovorirur
