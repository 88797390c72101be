#pragma once
// A port read by the main thread itself: the event loop watches the device's descriptor, and each
// pump that finds it readable reads at most InBufSize bytes and delivers them there and then. A
// reply wakes one thread, the one waiting for it, instead of a reader that then wakes the main
// thread (each cross-CPU wake-up costs tens of microseconds, per reply). Created paused.

#include <cstdint>
#include <memory>
#include <vector>

#include "comport/SerialDevice.h"
#include "eventloop/DescriptorWatch.h"
#include "eventloop/EventLoop.h"

namespace orovorirur {

class MainLoopReader final : public PortReader {
 public:
  // Null when `loop` cannot watch descriptors: the port then needs a reader thread.
  static std::unique_ptr<MainLoopReader> Start(EventLoop& loop, int fd, std::uint32_t bufferSize,
                                               ReaderEvents events);

  MainLoopReader(int fd, std::uint32_t bufferSize, ReaderEvents events);
  MainLoopReader(const MainLoopReader&) = delete;
  MainLoopReader& operator=(const MainLoopReader&) = delete;

  void SetActive(bool active) override;
  bool HungUp() const override { return hung_up_; }

 private:
  void ReadChunk(bool hungUp);
  void CheckModemLines();
  // Watched while active and the device is there: a paused or hung-up port costs the loop
  // nothing.
  void UpdateWatch();

  const int fd_;
  std::vector<std::uint8_t> buffer_;
  ReaderEvents events_;
  bool active_ = false;
  bool hung_up_ = false;
  int last_lines_ = -1;
  bool lines_unsupported_ = false;
  // Last members: gone first, so no handler runs on a half-destroyed reader.
  std::unique_ptr<RepeatingTimer> line_timer_;
  std::unique_ptr<DescriptorWatch> watch_;
};

}  // namespace orovorirur
