#pragma once
// The programmer's transcript of a whole-chip command, as the steps a reader of it would name.

#include <string>
#include <vector>

#include "sim/model/ProgrammerModel.h"

namespace orovorirur::testing {

// What a command asks the programmer to do; empty for an address command, which belongs to the
// transfer around it.
inline std::string StepOf(const std::string& command) {
  const auto byte = [&](std::size_t i) {
    return i < command.size() ? static_cast<std::uint8_t>(command[i]) : 0;
  };
  if (command.size() == 3 && command[0] == 'A') return "";
  switch (command[0]) {
    case 'B':
      return byte(3) == 'F' ? "write flash blocks" : "write eeprom blocks";
    case 'g':
      return "read flash blocks";
    case 'c':
    case 'C':
      return "write flash words";
    case 'R':
      return "read flash words";
    case 'D':
      return "write eeprom bytes";
    case 'd':
      return "read eeprom bytes";
    case '.':
      break;
    default:
      return command;
  }
  switch (byte(1)) {
    case 0x4C:
      return "write flash words";  // the page write
    case 0x38:
      return "read calibration";
    case 0x50:
      return "read low fuse";
    case 0x58:
      return byte(2) == 0x08 ? "read high fuse" : "read lock";
    case 0xAC:
      return byte(2) == 0xA0   ? "write low fuse"
             : byte(2) == 0xA8 ? "write high fuse"
                               : "write lock";
  }
  return command;
}

// The programmer's transcript as steps: each transfer once, however many commands it took.
inline std::vector<std::string> Steps(const sim::ProgrammerModel& model) {
  std::vector<std::string> steps;
  for (const std::string& command : model.ReceivedCommands()) {
    const std::string step = StepOf(command);
    if (step.empty()) continue;
    const bool transfer = step.find(' ') != std::string::npos;
    if (transfer && !steps.empty() && steps.back() == step) continue;
    steps.push_back(step);
  }
  return steps;
}

}  // namespace orovorirur::testing
