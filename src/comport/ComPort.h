#pragma once
// TComPort: the serial port. It opens a named device exclusively, applies ComProp, writes, and
// has one reader per open port that delivers each received chunk on the main thread, at a pump
// point of the event loop (read there by the main thread where the loop watches the device, else
// handed over by a reader thread). The operating system's calls are the platform's SerialSystem.

#include <memory>
#include <string>

#include "comport/ComProp.h"
#include "comport/PortStatus.h"
#include "comport/SerialDevice.h"
#include "comport/Transport.h"
#include "eventloop/EventLoop.h"

namespace orovorirur {

class TComPort final : public Transport {
 public:
  // `system`: how devices are opened; the operating system's when none is given.
  explicit TComPort(EventLoop& loop, std::unique_ptr<SerialSystem> system = nullptr);
  ~TComPort() override;
  TComPort(const TComPort&) = delete;
  TComPort& operator=(const TComPort&) = delete;

  void SetPortName(const std::string& name) override;
  const std::string& PortName() const override { return port_name_; }
  void Open() override;
  void Close() override;
  bool Connected() const override { return device_ != nullptr; }

  [[nodiscard]] bool SendText(std::string_view bytes) override;
  [[nodiscard]] bool WriteBuffer(const void* bytes, std::size_t count);
  bool SetQueueSizes() override;
  void SetReaderActive(bool active) override;

  std::uint32_t InBufSize() const override { return in_buf_size_; }
  void SetInBufSize(std::uint32_t size) override;

  int LastOpenErrorCode() const override { return last_open_.Code(); }
  std::string LastOpenError() const override { return last_open_.Reason(); }
  std::string LastFault() const override { return fault_; }

  // Applies ComProp to the open device. A refusal is kept in LastFault(): the port stays open,
  // as the replies (or their absence) tell the rest.
  void ApplyComProp();

  bool HungUp() const override;

 private:
  // Keeps the first refusal since the port opened.
  void NoteFault(const std::string& what, const PortStatus& status);

  EventLoop& loop_;
  std::unique_ptr<SerialSystem> system_;
  std::string port_name_;
  std::uint32_t in_buf_size_ = 128;
  PortStatus last_open_;
  std::string fault_;
  bool write_found_device_gone_ = false;  // since the port opened
  std::unique_ptr<SerialDevice> device_;  // while open
  std::unique_ptr<PortReader> reader_;    // while open; goes before the device
};

}  // namespace orovorirur
