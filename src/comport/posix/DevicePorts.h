#pragma once
// The POSIX port list, from a /dev tree that tests can lay out.

#include <filesystem>
#include <string>
#include <vector>

#include "comport/PortList.h"

namespace orovorirur {

// FillPortList with /dev and /sys looked up under `root` instead of "/".
void FillPortList(std::vector<std::string>& list, const std::filesystem::path& root);

}  // namespace orovorirur
