#pragma once
// The signals that steer the server (SIGINT and SIGTERM end it, SIGUSR1 saves the state),
// received through a descriptor so the serving loop can wait on them with the device. Blocks
// them for the calling thread while it exists; create it before any other thread starts.

#include <csignal>

namespace orovorirur::sim {

class SignalEvents {
 public:
  SignalEvents();
  ~SignalEvents();
  SignalEvents(const SignalEvents&) = delete;
  SignalEvents& operator=(const SignalEvents&) = delete;

  int Fd() const { return fd_; }
  // The next pending signal number, or 0 when none is pending.
  int Take();

 private:
  sigset_t previous_mask_{};
  int fd_ = -1;
};

}  // namespace orovorirur::sim
