#include "sim/model/SerialInstruction.h"

namespace orovorirur::sim {

namespace {

std::uint32_t WordAddress(const Instruction& in) {
  return (static_cast<std::uint32_t>(in[1]) << 8) | in[2];
}

InstructionResult Echo(const Instruction& in, SimTime busy = SimTime{0}) {
  return {.output = in[2], .busy = busy};
}

InstructionResult Data(std::uint8_t value) {
  return {.output = value};
}

InstructionResult ExecuteProgrammingControl(Atmega8& chip, const Instruction& in) {
  if ((in[1] & 0xE0) == 0x80) {  // chip erase
    chip.ChipErase();
    return Echo(in, kChipEraseTime);
  }
  if ((in[1] & 0xF0) == 0xA0) {  // fuse bits: bit 3 selects the high fuse
    if ((in[1] & 0x08) == 0) {
      chip.WriteLowFuse(in[3]);
    } else {
      chip.WriteHighFuse(in[3]);
    }
    return Echo(in, kFuseWriteTime);
  }
  if ((in[1] & 0xE0) == 0xE0) {  // lock bits
    chip.WriteLock(in[3]);
    return Echo(in, kFuseWriteTime);
  }
  return Echo(in);  // programming enable (0x53) and anything else
}

}  // namespace

InstructionResult ExecuteInstruction(Atmega8& chip, const Instruction& in) {
  switch (in[0]) {
    case 0x20:
    case 0x28: {  // read program memory, low or high byte
      const std::uint32_t byte = 2 * WordAddress(in) + (in[0] == 0x28 ? 1 : 0);
      return {.output = chip.ReadFlashByte(byte), .flash_read = true};
    }
    case 0x40:
    case 0x48:  // load program memory page, low or high byte
      chip.LoadPageBuffer(in[2], in[0] == 0x48, in[3]);
      return Echo(in);
    case 0x4C:  // write program memory page
      chip.WritePage(WordAddress(in));
      return Echo(in, kFlashPageWriteTime);
    case 0xA0:  // read EEPROM
      return Data(chip.ReadEeprom(WordAddress(in)));
    case 0xC0:  // write EEPROM
      chip.WriteEeprom(WordAddress(in), in[3]);
      return Echo(in, kEepromByteWriteTime);
    case 0x30:  // read signature byte
      return Data((in[2] & 0x03) < Atmega8::kSignature.size() ? Atmega8::kSignature[in[2] & 0x03]
                                                              : std::uint8_t{0xFF});
    case 0x38:  // read calibration byte
      return Data(Atmega8::kCalibration[in[2] & 0x03]);
    case 0x50:  // read low fuse
      return Data(chip.LowFuse());
    case 0x58:  // read lock bits or high fuse
      return Data((in[1] & 0x08) != 0 ? chip.HighFuse() : chip.Lock());
    case 0xAC:
      return ExecuteProgrammingControl(chip, in);
    default:
      return Echo(in);
  }
}

}  // namespace orovorirur::sim
