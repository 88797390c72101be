#pragma once
// A Linux /dev and /sys in a folder, as udev and the kernel lay them out for USB serial adapters:
// the tty node, the sysfs chain from the tty up to its USB device (relative links, so they
// resolve inside the folder), and udev's /dev/serial/by-id link.

#include <filesystem>
#include <fstream>
#include <string>

namespace orovorirur::testing {

struct UsbAttributes {
  std::string vendor_id;
  std::string product_id;
  std::string serial;
  std::string manufacturer;
  std::string product;
};

class FakeSerialTree {
 public:
  explicit FakeSerialTree(std::filesystem::path root) : root_(std::move(root)) {
    std::filesystem::create_directories(root_ / "dev");
  }

  // /dev/<tty> on USB device 1-<port>; with `byId`, udev's link to it. A ttyACM sits right below
  // its interface, a ttyUSB (usb-serial driver) one folder further down, as the kernel has them.
  void AddUsbTty(const std::string& tty, int port, const UsbAttributes& usb,
                 const std::string& byId = "") {
    namespace fs = std::filesystem;
    AddNode(tty);
    const std::string device = "1-" + std::to_string(port);
    const fs::path usb_folder = root_ / "sys/devices/pci0000:00/0000:00:14.0/usb1" / device;
    const fs::path interface = usb_folder / (device + ":1.0");
    const bool acm = tty.rfind("ttyACM", 0) == 0;
    const fs::path port_folder = acm ? interface : interface / tty;
    const fs::path tty_folder = port_folder / "tty" / tty;
    fs::create_directories(tty_folder);
    Write(usb_folder / "idVendor", usb.vendor_id);
    Write(usb_folder / "idProduct", usb.product_id);
    if (!usb.serial.empty()) Write(usb_folder / "serial", usb.serial);
    Write(usb_folder / "manufacturer", usb.manufacturer);
    Write(usb_folder / "product", usb.product);
    fs::create_directory_symlink(fs::path("../../..") / port_folder.filename(),
                                 tty_folder / "device");
    fs::create_directories(root_ / "sys/class/tty");
    fs::create_directory_symlink(fs::relative(tty_folder, root_ / "sys/class/tty"),
                                 root_ / "sys/class/tty" / tty);
    if (byId.empty()) return;
    fs::create_directories(root_ / "dev/serial/by-id");
    fs::create_symlink(fs::path("../..") / tty, root_ / "dev/serial/by-id" / byId);
  }

  // A device node with nothing in sysfs.
  void AddNode(const std::string& name) { std::ofstream(root_ / "dev" / name); }

  const std::filesystem::path& Root() const { return root_; }

 private:
  static void Write(const std::filesystem::path& file, const std::string& line) {
    std::ofstream(file) << line << "\n";
  }

  std::filesystem::path root_;
};

}  // namespace orovorirur::testing
