#pragma once
// FillPortList: the serial devices present on this machine.

#include <filesystem>
#include <string>
#include <vector>

namespace orovorirur {

// Appends the stable /dev/serial/by-id names, then /dev/ttyUSB*, /dev/ttyACM* and the /dev/ttyS*
// that have a real UART, each group in natural order. `root` is "/" except in tests. When /dev
// cannot be read the list is left unchanged.
void FillPortList(std::vector<std::string>& list, const std::filesystem::path& root = "/");

// True for the names of USB serial devices (the initial port choice prefers them).
bool IsUsbSerialName(const std::string& name);

}  // namespace orovorirur
