#pragma once
// TReadThread (POSIX): waits in poll on the device and a wake-up descriptor, reads at most
// InBufSize bytes per wake and hands each chunk synchronously to the main thread: it reads nothing
// more until the main thread has taken the chunk. Created paused. Used where the event loop cannot
// watch the device itself (see MainLoopReader).

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "comport/SerialDevice.h"
#include "eventloop/EventLoop.h"

namespace orovorirur {

class TReadThread final : public PortReader {
 public:
  TReadThread(EventLoop& loop, int fd, std::uint32_t bufferSize, ReaderEvents events);
  // Stops the thread and waits for it; nothing is delivered once this returns.
  ~TReadThread() override;
  TReadThread(const TReadThread&) = delete;
  TReadThread& operator=(const TReadThread&) = delete;

  void SetActive(bool active) override;
  bool HungUp() const override { return hung_up_.load(); }

 private:
  void Run(std::stop_token stop);
  void Wake();
  void CheckModemLines(std::stop_token stop);

  EventLoop& loop_;
  const int fd_;
  std::vector<std::uint8_t> buffer_;
  ReaderEvents events_;
  int wake_fd_ = -1;
  std::atomic<bool> active_{false};
  std::atomic<bool> hung_up_{false};
  int last_lines_ = -1;
  bool lines_unsupported_ = false;  // reader thread only
  std::jthread thread_;             // last member: started after everything it uses exists
};

}  // namespace orovorirur
