#include "comport/PortList.h"

namespace orovorirur {

bool IsUsbDevicePath(const std::string& name) {
  return name.find("/dev/serial/by-id/") == 0 || name.find("/dev/ttyUSB") == 0 ||
         name.find("/dev/ttyACM") == 0;
}

}  // namespace orovorirur
