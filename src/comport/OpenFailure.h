#pragma once
// Why a port did not open, in words a user can act on.

#include <string>

namespace orovorirur {

// The OS reason for `error` on `path`, with a hint where one helps: permission denied names the
// device's group and how to join it; busy says another program holds the port.
std::string DescribeOpenFailure(const std::string& path, int error);

}  // namespace orovorirur
