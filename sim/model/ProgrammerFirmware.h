#pragma once
// The programmer's firmware: runs one whole command of the ISP command protocol on the target
// chip, the 24Cxx and the scope input, and says what it answers and how long it stays busy.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/model/Atmega8.h"
#include "sim/model/ScopeWave.h"
#include "sim/model/SerialEeprom.h"
#include "sim/model/SimOptions.h"
#include "sim/model/SimTime.h"

namespace orovorirur::sim {

struct CommandResult {
  std::string reply;
  SimTime busy{0};  // the datasheet time of the writes or erases it did
};

class ProgrammerFirmware {
 public:
  explicit ProgrammerFirmware(const SimOptions& options);

  CommandResult Execute(std::string_view command);

  Atmega8& Chip() { return chip_; }
  const Atmega8& Chip() const { return chip_; }
  SerialEeprom& SerialEepromChip() { return serial_eeprom_; }
  const SerialEeprom& SerialEepromChip() const { return serial_eeprom_; }
  // The address register: a flash word address, or an EEPROM or 24Cxx byte address.
  std::uint16_t Address() const { return address_; }
  bool ProgrammingMode() const { return programming_mode_; }

 private:
  CommandResult BlockRead(std::uint16_t count, char memory);
  CommandResult BlockLoad(std::string_view data, char memory);
  CommandResult Instruction(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4);
  // A flash byte on its way to the host, through the read corruption fault.
  char FlashOut(std::uint8_t value);

  Atmega8 chip_;
  SerialEeprom serial_eeprom_;
  ScopeWave scope_;
  std::string version_;
  bool block_support_;
  std::optional<std::size_t> corrupt_flash_read_;
  std::vector<InstructionReply> instruction_replies_;
  std::array<std::uint8_t, 3> signature_;  // what "s" answers, first byte first
  std::size_t flash_bytes_sent_ = 0;
  std::uint16_t address_ = 0;
  bool programming_mode_ = false;
};

}  // namespace orovorirur::sim
