#include "comport/posix/PosixSerial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "comport/PortNames.h"
#include "comport/posix/MainLoopReader.h"
#include "comport/posix/ReadThread.h"

namespace orovorirur {

namespace {

// A write that makes no progress for this long fails instead of hanging the program.
constexpr int kWriteStallMs = 2000;

PortStatus Failure(const char* call, int error) {
  return PortStatus::Failure(call, error, std::system_category().message(error));
}

speed_t SpeedFor(std::uint32_t rate) {
  switch (rate) {
    case 110:
      return B110;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;  // 14400 and 56000 have no termios constant
  }
}

class PosixDevice final : public SerialDevice {
 public:
  PosixDevice(int fd, SerialDriver& driver) : fd_(fd) {
    // Every command is a string of short request/reply exchanges: a USB adapter must not sit on
    // the replies (see LowLatency.h).
    low_latency_.emplace(driver, fd_);
  }
  ~PosixDevice() override {
    low_latency_.reset();  // the driver's own setting back
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
  }
  PosixDevice(const PosixDevice&) = delete;
  PosixDevice& operator=(const PosixDevice&) = delete;

  PortStatus Apply(const TComProp& settings) override {
    termios tio{};
    if (::tcgetattr(fd_, &tio) < 0) return Failure("tcgetattr", errno);
    ::cfmakeraw(&tio);
    tio.c_cflag &=
        ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    tio.c_cflag |= CLOCAL | CREAD | kSizes[settings.ByteSize];
    switch (settings.Parity) {
      case ptNONE:
        break;
      case ptODD:
        tio.c_cflag |= PARENB | PARODD;
        break;
      case ptEVEN:
        tio.c_cflag |= PARENB;
        break;
      case ptMARK:
        tio.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
      case ptSPACE:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    }
    if (settings.Stopbits != sb1BITS) tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (const speed_t speed = SpeedFor(settings.BitRate()); speed != B0) {
      ::cfsetispeed(&tio, speed);
      ::cfsetospeed(&tio, speed);
    }
    if (::tcsetattr(fd_, TCSANOW, &tio) < 0) return Failure("tcsetattr", errno);
    const int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);  // fails harmlessly on a pty, which has no modem lines
    return PortStatus::Ok();
  }

  PortStatus SetQueueSizes(std::uint32_t, std::uint32_t) override {
    // Linux serial drivers size their own queues; there is nothing to request.
    return PortStatus::Ok();
  }

  PortStatus Write(const void* bytes, std::size_t count) override {
    const auto* next = static_cast<const std::uint8_t*>(bytes);
    std::size_t left = count;
    while (left > 0) {
      const ssize_t written = ::write(fd_, next, left);
      if (written > 0) {
        next += written;
        left -= static_cast<std::size_t>(written);
        continue;
      }
      if (written < 0 && errno == EINTR) continue;
      if (written < 0 && errno != EAGAIN) return Failure("write", errno);
      pollfd out{fd_, POLLOUT, 0};
      const int ready = ::poll(&out, 1, kWriteStallMs);
      if (ready < 0) return Failure("poll", errno);
      if (ready == 0) {
        return PortStatus::Failure("write", ETIMEDOUT,
                                   "the device took nothing for 2 s (flow control stuck?)");
      }
      if (out.revents & (POLLERR | POLLHUP | POLLNVAL)) {
        return PortStatus::Failure("write", EIO, "the device hung up");
      }
    }
    return PortStatus::Ok();
  }

  std::unique_ptr<PortReader> StartReader(EventLoop& loop, std::uint32_t bufferSize,
                                          ReaderEvents events) override {
    // The main loop reads the device where it can; a loop that cannot gets a reader thread.
    if (auto reader = MainLoopReader::Start(loop, fd_, bufferSize, events)) return reader;
    return std::make_unique<TReadThread>(loop, fd_, bufferSize, std::move(events));
  }

 private:
  int fd_;
  std::optional<LowLatencyRequest> low_latency_;
};

class PosixSerial final : public SerialSystem {
 public:
  explicit PosixSerial(std::unique_ptr<SerialDriver> driver) : driver_(std::move(driver)) {}

  OpenedDevice Open(const std::string& portName) override {
    const std::string path = DevicePathForPortName(portName);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {nullptr, Failure("open", errno)};
    auto fail = [fd](const char* call, int error) {
      ::close(fd);
      return OpenedDevice{nullptr, Failure(call, error)};
    };
    if (!::isatty(fd)) return fail("isatty", ENOTTY);
    // Exclusive: a second program (or instance) must not interleave bytes with ours.
    if (::flock(fd, LOCK_EX | LOCK_NB) < 0)
      return fail("flock", errno == EWOULDBLOCK ? EBUSY : errno);
    // Programs that take no lock (a terminal program) are kept out by the tty's exclusive mode;
    // a device that refuses it cannot be kept to ourselves.
    if (::ioctl(fd, TIOCEXCL) < 0) return fail("TIOCEXCL", errno);
    ::tcflush(fd, TCIOFLUSH);  // bytes left from an earlier session are not replies to us
    return {std::make_unique<PosixDevice>(fd, *driver_), PortStatus::Ok()};
  }

 private:
  std::unique_ptr<SerialDriver> driver_;
};

}  // namespace

std::unique_ptr<SerialSystem> MakePosixSerial(std::unique_ptr<SerialDriver> driver) {
  return std::make_unique<PosixSerial>(driver ? std::move(driver) : MakeSystemSerialDriver());
}

std::unique_ptr<SerialSystem> MakeSystemSerial() {
  return MakePosixSerial(nullptr);
}

}  // namespace orovorirur
