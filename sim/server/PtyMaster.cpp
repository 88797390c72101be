#include "sim/server/PtyMaster.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace orovorirur::sim {

namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::system_category(), what);
}

// A client sets its own line settings, but until one does the slave must not echo or translate
// what the programmer sends.
void MakeSlaveRaw(const std::string& path) {
  const int slave = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) Fail("open pseudo-terminal slave");
  termios tio{};
  if (::tcgetattr(slave, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B115200);
    ::cfsetospeed(&tio, B115200);
    ::tcsetattr(slave, TCSANOW, &tio);
  }
  ::close(slave);
}

}  // namespace

PtyMaster::PtyMaster() {
  fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) Fail("posix_openpt");
  char name[128];
  if (::grantpt(fd_) < 0 || ::unlockpt(fd_) < 0 || ::ptsname_r(fd_, name, sizeof name) != 0) {
    const int error = errno;
    ::close(fd_);
    throw std::system_error(error, std::system_category(), "pseudo-terminal setup");
  }
  slave_path_ = name;
  try {
    MakeSlaveRaw(slave_path_);
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

PtyMaster::~PtyMaster() {
  ::close(fd_);
}

}  // namespace orovorirur::sim
