// The single exchanges of the serial EEPROM operations, and what they share around them.
#include <string>

#include "image/HexText.h"
#include "image/ImageFit.h"
#include "protocol/Commands.h"
#include "serialeeprom/SerialEepromOperations.h"
#include "serialeeprom/SerialEepromSize.h"
#include "ui/Messages.h"

namespace orovorirur {

namespace {
// SendAndTake's windows on ReceivedHex: the first reply byte, and the first two.
constexpr std::int32_t kOneByteHex = 3;
constexpr std::int32_t kTwoBytesHex = 6;
}  // namespace

std::int32_t SerialEepromOperations::SerialEepromLastAddress() const {
  return orovorirur::SerialEepromLastAddress(c_.form.cbChip.ItemIndex());
}

SerialEepromOperations::SelectedChip SerialEepromOperations::Selected() const {
  return {SerialEepromLastAddress(), c_.form.cbChip.Text()};
}

bool SerialEepromOperations::EnterProgrammingMode() {
  if (c_.link.SendAndMatchHex(std::string(1, isp::kEnterProgramming), isp::kAckHex)) return true;
  c_.FailTransaction(std::nullopt);
  c_.failure.detail = "the programmer did not acknowledge \"P\"";
  return false;
}

std::optional<std::uint8_t> SerialEepromOperations::ReadByteAt(std::int32_t address) {
  std::optional<std::uint8_t> value;
  if (SetAddress(address)) value = ReadByte();
  if (!value) c_.FailTransaction(static_cast<std::uint32_t>(address));
  return value;
}

bool SerialEepromOperations::SetAddress(std::int32_t address) {
  return c_.link.SendAndMatchHex(isp::AddressCommand(static_cast<unsigned>(address)), isp::kAckHex);
}

bool SerialEepromOperations::SetWriteAddress(std::int32_t address) {
  std::string reply;
  c_.link.SendAndTake(isp::AddressCommand(static_cast<unsigned>(address)), 1, kOneByteHex,
                      kOneByteHex, reply);
  return reply == isp::kAckHex;
}

bool SerialEepromOperations::WriteByte(std::uint8_t value) {
  // The command letter and the byte go out as two writes; the programmer answers the pair.
  if (!c_.link.Send(std::string(1, isp::kWriteSerialEeprom))) return false;
  std::string reply;
  c_.link.SendAndTake(std::string(1, static_cast<char>(value)), 1, kOneByteHex, kOneByteHex, reply);
  return reply == isp::kAckHex;
}

std::optional<std::uint8_t> SerialEepromOperations::ReadByte() {
  std::string reply;
  c_.link.SendAndTake(std::string(1, isp::kReadSerialEeprom), 1, kTwoBytesHex, kTwoBytesHex, reply);
  if (reply.size() < kTwoBytesHex || reply.compare(0, 3, isp::kAckHex) != 0) return std::nullopt;
  // A longer reply (noise before it) would shift the byte taken: not to be trusted.
  if (!c_.link.ReplyWasExactly(kTwoBytesHex)) return std::nullopt;
  return HexPairValue(std::string_view(reply).substr(4, 2));
}

Outcome SerialEepromOperations::CheckImage(const SelectedChip& chip) {
  const TCH_Hex& image = c_.FlashImage;
  const std::int32_t last = chip.last;
  Outcome refused;
  if (last == 0) {
    refused = Outcome::Failure(OutcomeKind::kUsage, "no serial EEPROM (24C01..24C16) is selected");
  } else {
    // Writing only the first bytes of a larger image would leave a chip that does not hold the
    // file.
    refused = CheckImageFits(image, last + 1, SerialEepromMemoryName(chip.name, last),
                             "the image is empty: open a file first (File > Open Program "
                             "(Flash) File)");
    if (refused.Succeeded()) return refused;
    c_.dialogs.ShowMessage(image.DataCount == 0
                               ? std::string(msg::kHexSizeNotCorrect)
                               : chip.name + ":\r" + "The image holds " +
                                     std::to_string(image.DataCount) + " bytes; the chip holds " +
                                     std::to_string(last + 1) + " !!");
  }
  c_.connection.ClosePort();
  return refused;
}

Outcome SerialEepromOperations::Failed(const std::string& message) {
  c_.connection.LeaveProgrammingMode();
  c_.connection.ClosePort();
  progress_.Finish();
  c_.dialogs.ShowMessage(message);
  return c_.failure;
}

}  // namespace orovorirur
