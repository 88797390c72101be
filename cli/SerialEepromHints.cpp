#include "cli/SerialEepromHints.h"

#include <span>

#include "form/TForm1.h"
#include "serialeeprom/SerialEepromDump.h"
#include "serialeeprom/SerialEepromSize.h"
#include "serialeeprom/WrappedAddresses.h"
#include "ui/OutcomeSteps.h"

namespace orovorirur::cli {

namespace {

std::size_t ChipSize(int chipIndex) {
  return static_cast<std::size_t>(SerialEepromLastAddress(chipIndex)) + 1;
}

// "a 24C02", "a 24C01 or a 24C02", "a 24C01, a 24C02 or a 24C04".
std::string Chips(const std::vector<int>& indexes) {
  std::string text;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    if (i > 0) text += i + 1 == indexes.size() ? " or " : ", ";
    text += std::string("a ") + kChipItems[static_cast<std::size_t>(indexes[i])];
  }
  return text;
}

}  // namespace

std::optional<std::string> RepeatedContentsHint(const SerialEepromBuffer& bytes, int chipIndex) {
  const auto smaller = SmallerChipRepeated(bytes, chipIndex);
  if (!smaller) return std::nullopt;
  return "the contents repeat every " + std::to_string(ChipSize(*smaller)) +
         " bytes: is the chip " + Chips({*smaller}) + "?";
}

std::optional<std::string> WrappedWriteHint(const Outcome& written, const TCH_Hex& image,
                                            int chipIndex) {
  if (written.kind != OutcomeKind::kMismatch || written.step != steps::kVerify ||
      written.address != 0u || !written.found) {
    return std::nullopt;
  }
  // What the write sent, address 0 up: the image, then 0xFF.
  std::vector<std::uint8_t> sent(ChipSize(chipIndex));
  for (std::size_t address = 0; address < sent.size(); ++address) {
    sent[address] = image.ByteAt(static_cast<std::int32_t>(address) + 1);
  }
  const std::vector<int> chips = SmallerChipsHolding(sent, *written.found, chipIndex);
  if (chips.empty()) return std::nullopt;
  return "the verify failed at 0x0000 after writing " + std::to_string(sent.size()) +
         " bytes, more than a smaller chip holds: is the chip " + Chips(chips) + "?";
}

std::vector<std::string> SerialEepromListing(const SerialEepromBuffer& bytes) {
  std::vector<std::string> lines;
  const std::span<const std::uint8_t> all(bytes);
  for (std::size_t at = 0; at < all.size(); at += kSerialEepromDumpBytes) {
    const std::size_t count = std::min<std::size_t>(kSerialEepromDumpBytes, all.size() - at);
    lines.push_back(SerialEepromDumpLine(static_cast<std::uint32_t>(at), all.subspan(at, count)));
  }
  return lines;
}

}  // namespace orovorirur::cli
