#include "comport/DeviceGone.h"

#include <windows.h>

namespace orovorirur {

bool MeansDeviceGone(int error) {
  // What writes to a COM port of an unplugged USB adapter fail with, depending on the driver.
  switch (error) {
    case ERROR_BAD_COMMAND:
    case ERROR_GEN_FAILURE:
    case ERROR_ACCESS_DENIED:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED:
      return true;
    default:
      return false;
  }
}

}  // namespace orovorirur
