#pragma once
// Why a port did not open, in words a user can act on.

#include <string>

namespace orovorirur {

// The system's reason for `error` (errno; GetLastError() on Windows) on the port `portName`, with
// a hint where one helps: permission denied names the device's group and how to join it; busy
// says another program holds the port; missing asks whether the programmer is plugged in.
std::string DescribeOpenFailure(const std::string& portName, int error);

}  // namespace orovorirur
