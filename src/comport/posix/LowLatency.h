#pragma once
// USB serial adapters hold short replies back: an FTDI chip passes on what it received once 62
// bytes have gathered or its latency timer (16 ms by default) runs out, so each one-byte reply of
// the word path costs up to 16 ms instead of 87 us. Asking the driver for low latency
// (ASYNC_LOW_LATENCY through TIOCSSERIAL) makes ftdi_sio set that timer to 1 ms. The setting is
// the device's, not the program's: it is put back when the port closes.

#include <memory>
#include <optional>

namespace orovorirur {

// The two driver requests involved, behind an interface so that tests can stand in for a
// driver (no adapter is attached where they run).
class SerialDriver {
 public:
  virtual ~SerialDriver() = default;
  // TIOCGSERIAL: the driver's ASYNC_* flags, or nothing when it has no such settings (a pty).
  virtual std::optional<int> Flags(int fd) = 0;
  // TIOCSSERIAL with the flags replaced; false when the driver refuses.
  virtual bool SetFlags(int fd, int flags) = 0;
};

// The real driver, through ioctl.
std::unique_ptr<SerialDriver> MakeSystemSerialDriver();

// Low latency for one open port: asked for when made, the previous setting put back when
// destroyed (before the descriptor closes). A driver that has no such setting or refuses it is
// left as it is, silently.
class LowLatencyRequest {
 public:
  LowLatencyRequest(SerialDriver& driver, int fd);
  ~LowLatencyRequest();
  LowLatencyRequest(const LowLatencyRequest&) = delete;
  LowLatencyRequest& operator=(const LowLatencyRequest&) = delete;

  // True when the driver took the request (and the setting will be put back).
  bool Granted() const { return granted_; }

 private:
  SerialDriver& driver_;
  int fd_;
  bool granted_ = false;
};

}  // namespace orovorirur
