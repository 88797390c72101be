#include "comport/posix/LowLatency.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace orovorirur {

namespace {

class SystemSerialDriver final : public SerialDriver {
 public:
  std::optional<int> Flags(int fd) override {
    serial_struct info{};
    if (::ioctl(fd, TIOCGSERIAL, &info) < 0) return std::nullopt;
    return info.flags;
  }
  bool SetFlags(int fd, int flags) override {
    serial_struct info{};
    if (::ioctl(fd, TIOCGSERIAL, &info) < 0) return false;
    info.flags = flags;
    return ::ioctl(fd, TIOCSSERIAL, &info) == 0;
  }
};

}  // namespace

std::unique_ptr<SerialDriver> MakeSystemSerialDriver() {
  return std::make_unique<SystemSerialDriver>();
}

LowLatencyRequest::LowLatencyRequest(SerialDriver& driver, int fd) : driver_(driver), fd_(fd) {
  const std::optional<int> flags = driver_.Flags(fd_);
  if (!flags || (*flags & ASYNC_LOW_LATENCY)) return;  // no such setting, or already low
  granted_ = driver_.SetFlags(fd_, *flags | static_cast<int>(ASYNC_LOW_LATENCY));
}

LowLatencyRequest::~LowLatencyRequest() {
  if (!granted_) return;
  // Only our bit goes back: the rest stays as the driver has it now.
  if (const std::optional<int> flags = driver_.Flags(fd_)) {
    driver_.SetFlags(fd_, *flags & ~static_cast<int>(ASYNC_LOW_LATENCY));
  }
}

}  // namespace orovorirur
