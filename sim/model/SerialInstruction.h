#pragma once
// The ATmega8's four-byte serial programming instructions, as a programmer passes them through.

#include <array>
#include <cstdint>

#include "sim/model/Atmega8.h"
#include "sim/model/SimTime.h"

namespace orovorirur::sim {

using Instruction = std::array<std::uint8_t, 4>;

struct InstructionResult {
  // What the chip shifts out during the fourth byte: the data of a read, otherwise the echo of
  // the third byte.
  std::uint8_t output = 0;
  // How long the chip is busy afterwards (a write or an erase).
  SimTime busy{0};
  // The output is a flash byte (it goes through the flash read faults).
  bool flash_read = false;
};

InstructionResult ExecuteInstruction(Atmega8& chip, const Instruction& instruction);

}  // namespace orovorirur::sim
