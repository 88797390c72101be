#pragma once
// The operating system's side of a serial port, behind interfaces that TComPort drives: each
// platform folder (posix/, win32/) implements them. TComPort keeps the component's rules (when to
// open, apply, start and retire the reader); the platform knows the calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "comport/ComProp.h"
#include "comport/PortStatus.h"
#include "eventloop/EventLoop.h"

namespace orovorirur {

// Modem lines, as bits of a mask.
inline constexpr unsigned kLineCts = 1, kLineDsr = 2, kLineRing = 4;

struct ReaderEvents {
  // Runs on the main thread for every chunk read; `errCode` is the
  // device's error flags (0 where the platform has none).
  std::function<void(const std::uint8_t* data, std::int32_t size, std::uint32_t errCode)> packet;
  // Runs on the main thread when modem lines (kLine* bits of `changed`) changed to `states`.
  std::function<void(unsigned changed, unsigned states)> lines;
  // Whether anyone listens to the modem lines (watching them costs driver requests).
  bool watch_lines = false;
};

// One open port's reader: it delivers each chunk of at most its buffer's size on the main thread,
// at a pump point of the loop. On POSIX the loop watches the device and the main thread reads it
// in the pump; where the loop cannot, a thread reads and hands each chunk over, reading nothing
// more until the main thread has taken it. Created paused. Destroying it ends the watch (or stops
// and joins the thread): nothing is delivered after that.
class PortReader {
 public:
  virtual ~PortReader() = default;
  virtual void SetActive(bool active) = 0;
  // True once the device went away (USB unplugged, the far side of a pty closed).
  virtual bool HungUp() const = 0;
};

// One open device. Destroying it closes it; its reader must be gone by then.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  virtual PortStatus Apply(const TComProp& settings) = 0;
  virtual PortStatus SetQueueSizes(std::uint32_t inBytes, std::uint32_t outBytes) = 0;
  // Blocks until the driver took all `count` bytes, or fails with the reason.
  virtual PortStatus Write(const void* bytes, std::size_t count) = 0;
  virtual std::unique_ptr<PortReader> StartReader(EventLoop& loop, std::uint32_t bufferSize,
                                                  ReaderEvents events) = 0;
};

struct OpenedDevice {
  std::unique_ptr<SerialDevice> device;  // null when the open failed
  PortStatus status;
};

// Opens devices by port name: the system's, or a stand-in in tests.
class SerialSystem {
 public:
  virtual ~SerialSystem() = default;
  // Opens `portName` for reading and writing, exclusively: no other program may use the device
  // while it is open.
  virtual OpenedDevice Open(const std::string& portName) = 0;
};

// The operating system's serial ports.
std::unique_ptr<SerialSystem> MakeSystemSerial();

}  // namespace orovorirur
