#pragma once
// TComPort: the serial port on POSIX (termios), with one reader thread per open port that hands
// each received chunk synchronously to the main thread through the event loop.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "comport/ComProp.h"
#include "comport/LowLatency.h"
#include "comport/Transport.h"
#include "eventloop/EventLoop.h"

namespace orovorirur {

class TReadThread;

// "COMn" maps to /dev/ttyS(n-1); any other name is a path used as given.
std::string DevicePathForPortName(const std::string& name);

class TComPort final : public Transport {
 public:
  // `driver`: how to reach the serial driver's settings; the system's when none is given.
  explicit TComPort(EventLoop& loop, std::unique_ptr<SerialDriver> driver = nullptr);
  ~TComPort() override;
  TComPort(const TComPort&) = delete;
  TComPort& operator=(const TComPort&) = delete;

  void SetPortName(const std::string& name) override;
  const std::string& PortName() const override { return port_name_; }
  void Open() override;
  void Close() override;
  bool Connected() const override { return fd_ >= 0; }

  bool SendText(std::string_view bytes) override;
  bool WriteBuffer(const void* bytes, std::size_t count);
  bool SetQueueSizes() override;
  void SetReaderActive(bool active) override;

  std::uint32_t InBufSize() const override { return in_buf_size_; }
  void SetInBufSize(std::uint32_t size) override;

  int LastOpenErrno() const override { return last_open_errno_; }
  std::string LastOpenError() const override;

  // Applies ComProp to the open device (result ignored, as a failed apply shows up as silence).
  void ApplyComProp();

  // True once the reader saw the device hang up (USB unplugged, far side of a pty closed).
  bool HungUp() const override;

  TComProp ComProp;

 private:
  EventLoop& loop_;
  std::string port_name_;
  int fd_ = -1;
  std::uint32_t in_buf_size_ = 128;
  int last_open_errno_ = 0;
  std::unique_ptr<SerialDriver> driver_;
  std::optional<LowLatencyRequest> low_latency_;  // while open
  std::unique_ptr<TReadThread> reader_;
};

}  // namespace orovorirur
