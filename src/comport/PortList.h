#pragma once
// FillPortList: the serial ports to offer on this machine.

#include <string>
#include <vector>

namespace orovorirur {

// POSIX: appends the stable /dev/serial/by-id names, then /dev/ttyUSB*, /dev/ttyACM* and the
// /dev/ttyS* that have a real UART, each group in natural order; leaves the list unchanged when
// /dev cannot be read. Windows: when the system's port enumeration works, appends "COM1" to
// "COM12", then the other ports the system has (COM13, ...); else leaves the list unchanged.
void FillPortList(std::vector<std::string>& list);

// True for the names of USB serial devices (the initial port choice prefers them): the POSIX
// device paths of USB adapters, and on Windows the ports whose driver is a USB adapter's.
bool IsUsbSerialName(const std::string& name);

// True for the POSIX device paths of USB adapters (/dev/ttyUSB*, /dev/ttyACM*,
// /dev/serial/by-id/*).
bool IsUsbDevicePath(const std::string& name);

}  // namespace orovorirur
