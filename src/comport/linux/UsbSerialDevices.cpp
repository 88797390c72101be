// Linux: udev's /dev/serial/by-id links name each USB serial port by its adapter; sysfs holds the
// USB device's vendor, product and serial number above the tty's interface.
#include "comport/UsbSerialDevices.h"

#include <fstream>
#include <system_error>

#include "comport/posix/DevicePorts.h"

namespace orovorirur {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByIdFolder = "/dev/serial/by-id/";

// One line of a sysfs attribute, without its line break; empty when there is none.
std::string Attribute(const fs::path& folder, const char* name) {
  std::ifstream file(folder / name);
  std::string value;
  std::getline(file, value);
  return value;
}

// The USB device a tty belongs to: the first folder above its interface that has an idVendor.
void AddUsbAttributes(const fs::path& root, UsbSerialDevice& device) {
  const std::string name = fs::path(device.node).filename().string();
  std::error_code error;
  const fs::path sys = fs::weakly_canonical(root / "sys", error);
  fs::path folder = fs::canonical(root / "sys/class/tty" / name / "device", error);
  if (error) return;
  for (; folder != sys && folder.has_relative_path(); folder = folder.parent_path()) {
    if (!fs::exists(folder / "idVendor", error)) continue;
    device.vendor_id = Attribute(folder, "idVendor");
    device.product_id = Attribute(folder, "idProduct");
    device.serial = Attribute(folder, "serial");
    device.manufacturer = Attribute(folder, "manufacturer");
    device.product = Attribute(folder, "product");
    return;
  }
}

}  // namespace

std::vector<UsbSerialDevice> FindUsbSerialDevices(const fs::path& root) {
  std::vector<std::string> names;
  FillPortList(names, root);
  std::vector<UsbSerialDevice> by_id, nodes;
  for (const std::string& name : names) {
    if (name.rfind(kByIdFolder, 0) == 0) {
      UsbSerialDevice device;
      device.path = name;
      device.by_id = name.substr(kByIdFolder.size());
      std::error_code error;
      const fs::path target = fs::read_symlink(root / "dev/serial/by-id" / device.by_id, error);
      if (!error) device.node = "/dev/" + target.filename().string();
      by_id.push_back(std::move(device));
    } else if (IsUsbSerialName(name)) {
      UsbSerialDevice device;
      device.path = name;
      device.node = name;
      nodes.push_back(std::move(device));
    }
  }
  std::vector<UsbSerialDevice>& found = by_id.empty() ? nodes : by_id;
  for (UsbSerialDevice& device : found) {
    if (!device.node.empty()) AddUsbAttributes(root, device);
  }
  return std::move(found);
}

}  // namespace orovorirur
