#include "comport/ComPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

#include "comport/ReadThread.h"

namespace orovorirur {

namespace {

// A write that makes no progress for this long fails instead of hanging the program.
constexpr int kWriteStallMs = 2000;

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

}  // namespace

std::string DevicePathForPortName(const std::string& name) {
  if (name.size() > 3 && name.compare(0, 3, "COM") == 0) {
    unsigned number = 0;
    const char* first = name.data() + 3;
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(first, last, number);
    if (error == std::errc() && end == last && number >= 1) {
      return "/dev/ttyS" + std::to_string(number - 1);
    }
  }
  return name;
}

TComPort::TComPort(EventLoop& loop, std::unique_ptr<SerialDriver> driver)
    : loop_(loop), driver_(driver ? std::move(driver) : MakeSystemSerialDriver()) {}

TComPort::~TComPort() {
  Close();
}

void TComPort::SetPortName(const std::string& name) {
  port_name_ = name;
  Open();
}

void TComPort::Open() {
  if (Connected()) return;
  last_open_errno_ = 0;
  const std::string path = DevicePathForPortName(port_name_);
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    last_open_errno_ = errno;
    return;
  }
  auto fail = [&](int error) {
    ::close(fd);
    last_open_errno_ = error;
  };
  if (!::isatty(fd)) return fail(ENOTTY);
  // Exclusive: a second program (or instance) must not interleave bytes with ours.
  if (::flock(fd, LOCK_EX | LOCK_NB) < 0) return fail(errno == EWOULDBLOCK ? EBUSY : errno);
  // Programs that take no lock (a terminal program) are kept out by the tty's exclusive mode;
  // a device that refuses it cannot be kept to ourselves.
  if (::ioctl(fd, TIOCEXCL) < 0) return fail(errno);
  ::tcflush(fd, TCIOFLUSH);  // bytes left from an earlier session are not replies to us
  fd_ = fd;
  // Every command is a string of short request/reply exchanges: a USB adapter must not sit on
  // the replies (see LowLatency.h).
  low_latency_.emplace(*driver_, fd_);
  ApplyComProp();
  const bool watch_lines = OnCTSChangeEvent || OnDSRChangeEvent || OnRINGChangeEvent;
  reader_ = std::make_unique<TReadThread>(
      loop_, fd_, in_buf_size_,
      [this](const std::uint8_t* data, std::int32_t size) {
        if (OnReadPacket) OnReadPacket(data, size, 0);
      },
      [this](unsigned changed, unsigned states) {
        if ((changed & 1) && OnCTSChangeEvent) OnCTSChangeEvent(states & 1);
        if ((changed & 2) && OnDSRChangeEvent) OnDSRChangeEvent(states & 2);
        if ((changed & 4) && OnRINGChangeEvent) OnRINGChangeEvent(states & 4);
      },
      watch_lines);
}

void TComPort::Close() {
  if (!Connected()) return;
  SetReaderActive(false);
  reader_.reset();       // stops and joins the reader; it delivers nothing after this
  low_latency_.reset();  // the driver's own setting back
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}

void TComPort::ApplyComProp() {
  if (!Connected()) return;
  termios tio{};
  if (::tcgetattr(fd_, &tio) < 0) return;
  ::cfmakeraw(&tio);
  tio.c_cflag &=
      ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  tio.c_cflag |= CLOCAL | CREAD | kSizes[ComProp.ByteSize];
  switch (ComProp.Parity) {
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
  if (ComProp.Stopbits != sb1BITS) tio.c_cflag |= CSTOPB;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (const speed_t speed = SpeedFor(ComProp.BitRate()); speed != B0) {
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
  }
  ::tcsetattr(fd_, TCSANOW, &tio);
  const int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd_, TIOCMBIC, &lines);  // fails harmlessly on a pty
}

bool TComPort::SendText(std::string_view bytes) {
  return WriteBuffer(bytes.data(), bytes.size());
}

bool TComPort::WriteBuffer(const void* bytes, std::size_t count) {
  if (bytes == nullptr || !Connected()) return false;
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
    if (written < 0 && errno != EAGAIN) return false;
    pollfd out{fd_, POLLOUT, 0};
    if (::poll(&out, 1, kWriteStallMs) <= 0 || (out.revents & (POLLERR | POLLHUP | POLLNVAL))) {
      return false;
    }
  }
  return true;
}

bool TComPort::SetQueueSizes() {
  // Linux serial drivers size their own queues; there is nothing to request.
  return Connected();
}

void TComPort::SetReaderActive(bool active) {
  if (reader_) reader_->SetActive(active);
}

void TComPort::SetInBufSize(std::uint32_t size) {
  if (size == 0 || Connected()) return;
  in_buf_size_ = size;
}

std::string TComPort::LastOpenError() const {
  if (last_open_errno_ == 0) return {};
  return std::system_category().message(last_open_errno_);
}

bool TComPort::HungUp() const {
  return reader_ && reader_->HungUp();
}

}  // namespace orovorirur
