#pragma once
// TReadThread: waits on the device and a wake-up descriptor, reads at most InBufSize bytes per
// wake and hands each chunk synchronously to the main thread: it reads nothing more until the
// main thread has taken the chunk. Created paused.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "eventloop/EventLoop.h"

namespace orovorirur {

class TReadThread {
 public:
  // Runs on the main thread for every chunk read, while the reader waits.
  using Deliver = std::function<void(const std::uint8_t* data, std::int32_t size)>;
  // Runs on the main thread when a modem line (bit 0 CTS, 1 DSR, 2 RING) changed.
  using DeliverLines = std::function<void(unsigned changedMask, unsigned lineStates)>;

  TReadThread(EventLoop& loop, int fd, std::uint32_t bufferSize, Deliver deliver,
              DeliverLines deliverLines, bool watchModemLines);
  // Stops the thread and waits for it; nothing is delivered once this returns.
  ~TReadThread();
  TReadThread(const TReadThread&) = delete;
  TReadThread& operator=(const TReadThread&) = delete;

  void SetActive(bool active);
  bool HungUp() const { return hung_up_.load(); }

 private:
  void Run(std::stop_token stop);
  void Wake();
  void CheckModemLines(std::stop_token stop);

  EventLoop& loop_;
  const int fd_;
  std::vector<std::uint8_t> buffer_;
  Deliver deliver_;
  DeliverLines deliver_lines_;
  const bool watch_modem_lines_;
  int wake_fd_ = -1;
  std::atomic<bool> active_{false};
  std::atomic<bool> hung_up_{false};
  int last_lines_ = -1;
  bool lines_unsupported_ = false;  // reader thread only
  std::jthread thread_;             // last member: started after everything it uses exists
};

}  // namespace orovorirur
