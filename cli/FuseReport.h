#pragma once
// What the "Fuse " and "Flash Lock Bits " controls show, as lines for stdout: the three bytes
// they stand for, their meaning in the window's own words (the three lists' choices and the
// checked boxes by caption; checked means programmed, a 0 bit), then each bit by its datasheet
// name and the settings as the ATmega8 datasheet defines them.

#include <optional>
#include <string>
#include <vector>

#include "chipops/Atmega8Configuration.h"
#include "chipops/FuseOptions.h"
#include "ui/MainWindowModel.h"

namespace orovorirur::cli {

std::vector<std::string> DescribeConfiguration(const MainWindowModel& form,
                                               const FuseOptions& options);

// The bytes the controls stand for, decoded.
Atmega8Configuration ConfigurationShown(const FuseOptions& options);

// A warning when lock bits keep the programmer from the chip: with LB2 programmed the flash and
// EEPROM read back are not the chip's contents; with LB1 they are, but nothing can be written
// until a chip erase.
std::optional<std::string> LockWarning(const Atmega8Configuration& configuration);

}  // namespace orovorirur::cli
