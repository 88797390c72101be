// Systems without a discovery of their own yet: nothing is found, so the port must be named.
#include "comport/UsbSerialDevices.h"

namespace orovorirur {

std::vector<UsbSerialDevice> FindUsbSerialDevices(const std::filesystem::path&) {
  return {};
}

}  // namespace orovorirur
