#pragma once
// Serial devices on POSIX: termios, an exclusive open (flock and TIOCEXCL), low latency asked of
// the driver while open, and a poll-based reader thread.

#include <memory>

#include "comport/SerialDevice.h"
#include "comport/posix/LowLatency.h"

namespace orovorirur {

// `driver`: how the driver's low-latency setting is reached; the system's ioctl when none.
std::unique_ptr<SerialSystem> MakePosixSerial(std::unique_ptr<SerialDriver> driver);

}  // namespace orovorirur
