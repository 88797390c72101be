#pragma once
// What the "Fuse " and "Flash Lock Bits " controls show, as lines for stdout: the three bytes
// they stand for, then their meaning in the window's own words (the three lists' choices and the
// checked boxes by caption; checked means programmed, a 0 bit).

#include <string>
#include <vector>

#include "chipops/FuseOptions.h"
#include "ui/MainWindowModel.h"

namespace orovorirur::cli {

std::vector<std::string> DescribeConfiguration(const MainWindowModel& form,
                                               const FuseOptions& options);

}  // namespace orovorirur::cli
