#pragma once
// How a port name the user picked ("COM4", "/dev/ttyUSB0") becomes the name the operating system
// opens.

#include <string>

namespace orovorirur {

// POSIX: "COMn" is /dev/ttyS(n-1); any other name is a path used as given. Windows: "COM10" and
// above need the device namespace ("\\.\COM10"); other names are used as given.
std::string DevicePathForPortName(const std::string& name);

}  // namespace orovorirur
