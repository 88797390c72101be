#pragma once
// A pseudo-terminal whose slave side a TComPort opens; the test plays the device on the master.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace orovorirur::testing {

class PtyPair {
 public:
  PtyPair() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) < 0 || ::unlockpt(master_) < 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) throw std::runtime_error("ptsname");
    slave_path_ = name;
  }
  ~PtyPair() {
    CloseMaster();
    if (watch_ >= 0) ::close(watch_);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& SlavePath() const { return slave_path_; }
  int Master() const { return master_; }

  void Write(const std::string& bytes) {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("short write to pty master");
    }
  }
  // Reads what the port wrote, waiting up to `timeout` for `count` bytes.
  std::string Read(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(2)) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (got.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[512];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  // Opens a second descriptor on the slave side, which must come before the port's own open (an
  // open port refuses further opens). Through it Unread() sees the slave's input queue.
  void WatchSlave() {
    watch_ = ::open(slave_path_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (watch_ < 0) throw std::runtime_error("cannot open the pty slave");
  }
  // Bytes written to the master that no one on the slave side has read yet (after WatchSlave).
  std::size_t Unread() const {
    int count = 0;
    if (::ioctl(watch_, FIONREAD, &count) < 0) throw std::runtime_error("FIONREAD");
    return static_cast<std::size_t>(count);
  }
  // Waits up to `timeout` for Unread() to be `count`; whether it came to be.
  bool AwaitUnread(std::size_t count,
                   std::chrono::milliseconds timeout = std::chrono::seconds(2)) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Unread() != count) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string slave_path_;
  int watch_ = -1;
};

}  // namespace orovorirur::testing
