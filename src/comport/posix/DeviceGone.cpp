#include "comport/DeviceGone.h"

#include <cerrno>

namespace orovorirur {

bool MeansDeviceGone(int error) {
  // EIO: the line was hung up (a pseudo-terminal's other end closed, a tty driver's hangup);
  // ENXIO and ENODEV: the device node no longer has a device behind it (a USB adapter unplugged).
  return error == EIO || error == ENXIO || error == ENODEV;
}

}  // namespace orovorirur
