#pragma once
// What the protocol layer needs of a serial link. TComPort is the real one; the simulated
// programmer provides an in-process one for tests.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "comport/ComProp.h"

namespace orovorirur {

// Received bytes; delivered on the main thread, at a pump point of the event loop.
using ReadPacketEvent =
    std::function<void(const void* packet, std::int32_t size, std::uint32_t errCode)>;
using LineChangeEvent = std::function<void(bool state)>;

class Transport {
 public:
  virtual ~Transport() = default;

  // Stores the name and opens the device when the port is closed.
  virtual void SetPortName(const std::string& name) = 0;
  virtual const std::string& PortName() const = 0;
  // Opens the device and applies ComProp to it.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual bool Connected() const = 0;

  // Writes the bytes as they stand (any byte value); true when the device took them all. A
  // refused write says why in LastFault().
  [[nodiscard]] virtual bool SendText(std::string_view bytes) = 0;
  // Asks the driver for 20-byte queues each way.
  virtual bool SetQueueSizes() = 0;
  // Pauses or resumes delivery of received bytes.
  virtual void SetReaderActive(bool active) = 0;

  virtual std::uint32_t InBufSize() const = 0;
  // Accepted only while closed and when non-zero.
  virtual void SetInBufSize(std::uint32_t size) = 0;

  // True once the device went away while open (USB unplugged): later writes fail, nothing
  // arrives.
  virtual bool HungUp() const { return false; }

  // What the operating system refused since the port last opened, with its reason ("the port
  // refused the write: ..."); empty when nothing was. The first refusal is kept.
  virtual std::string LastFault() const { return {}; }

  // Why the last Open failed: the operating system's error number (errno; GetLastError() on
  // Windows), 0 when it did not fail, and its text.
  virtual int LastOpenErrorCode() const = 0;
  virtual std::string LastOpenError() const = 0;

  // Line settings, applied by Open. The program runs 115200 baud, 8 data bits, no parity, one
  // stop bit; the settings start as the all-zero state until it says so.
  TComProp ComProp;

  ReadPacketEvent OnReadPacket;
  LineChangeEvent OnCTSChangeEvent;
  LineChangeEvent OnDSRChangeEvent;
  LineChangeEvent OnRINGChangeEvent;
};

}  // namespace orovorirur
