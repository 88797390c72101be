#pragma once
// The master side of a fresh pseudo-terminal; clients open its slave as a serial port.

#include <string>

namespace orovorirur::sim {

class PtyMaster {
 public:
  // Throws std::system_error when the system has no pseudo-terminal to give.
  PtyMaster();
  ~PtyMaster();
  PtyMaster(const PtyMaster&) = delete;
  PtyMaster& operator=(const PtyMaster&) = delete;

  // Non-blocking.
  int Fd() const { return fd_; }
  // The device clients open, e.g. /dev/pts/5.
  const std::string& SlavePath() const { return slave_path_; }

 private:
  int fd_ = -1;
  std::string slave_path_;
};

}  // namespace orovorirur::sim
