#pragma once
// The USB serial devices present, for finding the programmer without being told its port: where
// the system names them stably (udev's /dev/serial/by-id on Linux) those names, with what the
// system knows of each USB device.

#include <filesystem>
#include <string>
#include <vector>

namespace orovorirur {

struct UsbSerialDevice {
  std::string path;          // what to open: the by-id name where there is one, else the node
  std::string node;          // "/dev/ttyUSB0"
  std::string by_id;         // "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"; empty if none
  std::string vendor_id;     // "0403"; empty where the system does not tell
  std::string product_id;    // "6001"
  std::string serial;        // "A50285BI"
  std::string manufacturer;  // "FTDI"
  std::string product;       // "FT232R USB UART"
};

// The entries of /dev/serial/by-id, or when there are none /dev/ttyUSB* and /dev/ttyACM*, in
// natural order. `root` is "/" except in tests. Empty where the system offers no such list.
std::vector<UsbSerialDevice> FindUsbSerialDevices(const std::filesystem::path& root = "/");

}  // namespace orovorirur
