#include "cli/PortChoice.h"

namespace orovorirur::cli {

namespace {

std::string OrDash(const std::string& text) {
  return text.empty() ? "-" : text;
}

std::string HowToChoose() {
  return std::string("name the programmer's port with --port PATH or ") + kPortVariable +
         "=PATH (orovorirur-cli ports lists the USB serial devices)";
}

}  // namespace

std::variant<ChosenPort, std::string> ChoosePort(const std::optional<std::string>& option,
                                                 const char* variable,
                                                 const std::vector<UsbSerialDevice>& found) {
  if (option && !option->empty()) return ChosenPort{*option, ""};
  if (variable != nullptr && *variable != '\0') return ChosenPort{variable, ""};
  if (found.size() == 1) {
    const UsbSerialDevice& device = found.front();
    std::string note = "using " + device.path;
    if (device.path != device.node && !device.node.empty()) note += " (" + device.node + ")";
    return ChosenPort{device.path, note + ", the only USB serial device"};
  }
  if (found.empty())
    return "no USB serial device found: plug the programmer in, or " + HowToChoose();
  std::string text = std::to_string(found.size()) + " USB serial devices found:";
  for (const UsbSerialDevice& device : found) text += "\n  " + PortLine(device);
  return text + "\n" + HowToChoose();
}

std::string PortLine(const UsbSerialDevice& device) {
  const std::string usb = device.vendor_id.empty() && device.product_id.empty()
                              ? std::string()
                              : device.vendor_id + ":" + device.product_id;
  std::string name = device.manufacturer;
  if (!device.product.empty()) name += (name.empty() ? "" : " ") + device.product;
  return OrDash(device.node) + "\t" + OrDash(device.by_id) + "\t" + OrDash(usb) + "\t" +
         OrDash(device.serial) + "\t" + OrDash(name);
}

}  // namespace orovorirur::cli
