#include "sim/model/ProgrammerFirmware.h"

#include "sim/model/SerialInstruction.h"

namespace orovorirur::sim {

namespace {

constexpr char kAck = '\r';
constexpr std::string_view kUnknown = "?";
constexpr std::string_view kAckReply = "\r";
// "Y" and a 128-byte buffer.
constexpr std::string_view kBlockSupported{"Y\x00\x80", 3};
constexpr std::string_view kHardwareVersion = "10";
constexpr std::string_view kProgrammerType = "S";
// The ATmega8's device code, then the end of the list.
constexpr std::string_view kDeviceCodes{"\x76\x00", 2};

std::uint8_t Byte(std::string_view command, std::size_t index) {
  return static_cast<std::uint8_t>(command[index]);
}

std::uint16_t BigEndian(std::string_view command, std::size_t index) {
  return static_cast<std::uint16_t>(Byte(command, index) << 8 | Byte(command, index + 1));
}

CommandResult Ack(SimTime busy = SimTime{0}) {
  return {std::string(kAckReply), busy};
}

}  // namespace

ProgrammerFirmware::ProgrammerFirmware(const SimOptions& options)
    : serial_eeprom_(options.serial_eeprom),
      version_(options.version),
      block_support_(options.block_support),
      corrupt_flash_read_(options.corrupt_flash_read),
      instruction_replies_(options.instruction_replies),
      signature_(options.signature.value_or(Atmega8::kSignature)) {
  if (options.stuck_flash_cell) {
    chip_.SetStuckCell(options.stuck_flash_cell->byte_address, options.stuck_flash_cell->value);
  }
  if (options.stuck_eeprom_cell) {
    chip_.SetStuckEepromCell(options.stuck_eeprom_cell->byte_address,
                             options.stuck_eeprom_cell->value);
  }
  if (options.stuck_serial_eeprom_cell) {
    serial_eeprom_.SetStuckCell(options.stuck_serial_eeprom_cell->byte_address,
                                options.stuck_serial_eeprom_cell->value);
  }
}

CommandResult ProgrammerFirmware::Execute(std::string_view command) {
  switch (command.front()) {
    case 'S':
      return {"AVR ISP"};
    case 'a':
      return Ack();
    case 'b':
      return {std::string(block_support_ ? kBlockSupported : "N")};
    case 'V':
      return {version_};
    case 'v':
      return {std::string(kHardwareVersion)};
    case 'p':
      return {std::string(kProgrammerType)};
    case 't':
      return {std::string(kDeviceCodes)};
    case 'T':
      return Ack();
    case 'x':
    case 'y':
      return Ack();  // LEDs
    case 'P':
      programming_mode_ = true;
      return Ack();
    case 'L':
      programming_mode_ = false;
      return Ack();
    case 's':  // last signature byte first
      return {{static_cast<char>(signature_[2]), static_cast<char>(signature_[1]),
               static_cast<char>(signature_[0])}};
    case 'A':
      address_ = BigEndian(command, 1);
      return Ack();
    case 'R': {
      std::string reply;
      reply.push_back(FlashOut(chip_.ReadFlashByte(2u * address_ + 1)));
      reply.push_back(FlashOut(chip_.ReadFlashByte(2u * address_)));
      ++address_;
      return {reply};
    }
    case 'c':
      chip_.LoadPageBuffer(address_, false, Byte(command, 1));
      return Ack();
    case 'C':
      chip_.LoadPageBuffer(address_, true, Byte(command, 1));
      ++address_;
      return Ack();
    case 'm':
      chip_.WritePage(address_);
      return Ack(kFlashPageWriteTime);
    case 'd': {
      const auto value = static_cast<char>(chip_.ReadEeprom(address_));
      ++address_;
      return {std::string(1, value)};
    }
    case 'D':
      chip_.WriteEeprom(address_, Byte(command, 1));
      ++address_;
      return Ack(kEepromByteWriteTime);
    case 'e':
      chip_.ChipErase();
      return Ack(kChipEraseTime);
    case '.':
      return Instruction(Byte(command, 1), Byte(command, 2), Byte(command, 3), Byte(command, 4));
    case ':':
      return Instruction(Byte(command, 1), Byte(command, 2), Byte(command, 3), 0);
    case 'i':
      serial_eeprom_.Write(address_, Byte(command, 1));
      ++address_;
      return Ack(kSerialEepromWriteTime);
    case 'I': {
      std::string reply{kAck, static_cast<char>(serial_eeprom_.Read(address_))};
      ++address_;
      return {reply};
    }
    case 'W':
      return {std::string(1, static_cast<char>(scope_.Next()))};
    case 'g':
      if (command.size() == 4) return BlockRead(BigEndian(command, 1), command[3]);
      break;
    case 'B':
      if (command.size() >= 4) return BlockLoad(command.substr(4), command[3]);
      break;
  }
  return {std::string(kUnknown)};
}

CommandResult ProgrammerFirmware::BlockRead(std::uint16_t count, char memory) {
  std::string reply;
  reply.reserve(count);
  if (memory == 'F') {
    const std::uint32_t first = 2u * address_;
    for (std::uint32_t i = 0; i < count; ++i)
      reply.push_back(FlashOut(chip_.ReadFlashByte(first + i)));
    address_ = static_cast<std::uint16_t>(address_ + count / 2);
    return {reply};
  }
  if (memory == 'E') {
    for (std::uint32_t i = 0; i < count; ++i) {
      reply.push_back(static_cast<char>(chip_.ReadEeprom(address_)));
      ++address_;
    }
    return {reply};
  }
  return {std::string(kUnknown)};
}

CommandResult ProgrammerFirmware::BlockLoad(std::string_view data, char memory) {
  if (memory == 'F') {
    // Fill the page buffer word by word; program each page as it fills, and the last one
    // however full it is.
    std::uint32_t word = address_;
    int pages = 0;
    bool loaded = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
      const bool high = i % 2 == 1;
      chip_.LoadPageBuffer(word, high, static_cast<std::uint8_t>(data[i]));
      loaded = true;
      if (!high) continue;
      if (word % Atmega8::kPageWords == Atmega8::kPageWords - 1) {
        chip_.WritePage(word);
        ++pages;
        loaded = false;
      }
      ++word;
    }
    if (loaded) {
      chip_.WritePage(word);
      ++pages;
    }
    address_ = static_cast<std::uint16_t>(address_ + data.size() / 2);
    return Ack(pages * kFlashPageWriteTime);
  }
  if (memory == 'E') {
    for (const char value : data) {
      chip_.WriteEeprom(address_, static_cast<std::uint8_t>(value));
      ++address_;
    }
    return Ack(static_cast<SimTime::rep>(data.size()) * kEepromByteWriteTime);
  }
  return {std::string(kUnknown)};
}

CommandResult ProgrammerFirmware::Instruction(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                                              std::uint8_t b4) {
  const InstructionResult result = ExecuteInstruction(chip_, {b1, b2, b3, b4});
  const std::string sent{static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3),
                         static_cast<char>(b4)};
  for (const InstructionReply& fault : instruction_replies_) {
    if (sent.starts_with(fault.prefix)) return {fault.reply, result.busy};
  }
  const char output =
      result.flash_read ? FlashOut(result.output) : static_cast<char>(result.output);
  return {std::string{output, kAck}, result.busy};
}

char ProgrammerFirmware::FlashOut(std::uint8_t value) {
  if (corrupt_flash_read_ && *corrupt_flash_read_ == flash_bytes_sent_) value ^= 0xFF;
  ++flash_bytes_sent_;
  return static_cast<char>(value);
}

}  // namespace orovorirur::sim
