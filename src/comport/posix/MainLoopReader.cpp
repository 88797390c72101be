#include "comport/posix/MainLoopReader.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace orovorirur {

namespace {
// Modem lines are looked at this often, not after every chunk: on USB adapters (ftdi_sio) each
// look is a control transfer to the adapter.
constexpr std::chrono::milliseconds kModemPoll{100};

unsigned LineStates(int modem) {
  return ((modem & TIOCM_CTS) ? kLineCts : 0) | ((modem & TIOCM_DSR) ? kLineDsr : 0) |
         ((modem & TIOCM_RNG) ? kLineRing : 0);
}
}  // namespace

std::unique_ptr<MainLoopReader> MainLoopReader::Start(EventLoop& loop, int fd,
                                                      std::uint32_t bufferSize,
                                                      ReaderEvents events) {
  auto* watcher = dynamic_cast<DescriptorWatcher*>(&loop);
  if (!watcher) return nullptr;
  auto reader = std::make_unique<MainLoopReader>(fd, bufferSize, std::move(events));
  MainLoopReader* self = reader.get();
  reader->watch_ = watcher->WatchReadable(fd, [self](bool hungUp) { self->ReadChunk(hungUp); });
  if (!reader->watch_) return nullptr;
  if (reader->events_.watch_lines) {
    reader->line_timer_ = loop.CreateTimer(kModemPoll, [self] { self->CheckModemLines(); });
  }
  reader->UpdateWatch();
  return reader;
}

MainLoopReader::MainLoopReader(int fd, std::uint32_t bufferSize, ReaderEvents events)
    : fd_(fd), buffer_(bufferSize), events_(std::move(events)) {}

void MainLoopReader::SetActive(bool active) {
  active_ = active;
  UpdateWatch();
}

void MainLoopReader::UpdateWatch() {
  const bool reading = active_ && !hung_up_;
  if (watch_) watch_->SetEnabled(reading);
  if (line_timer_) line_timer_->SetEnabled(reading && !lines_unsupported_);
}

void MainLoopReader::ReadChunk(bool hungUp) {
  const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
  if (got > 0) {
    events_.packet(buffer_.data(), static_cast<std::int32_t>(got), 0);
    return;
  }
  // End of file or EIO: the device went away. A hang-up the loop saw with nothing to read is the
  // same; either way the descriptor stays ready, so it is no longer watched.
  if (got == 0 || (errno != EAGAIN && errno != EINTR) || hungUp) {
    hung_up_ = true;
    UpdateWatch();
  }
}

void MainLoopReader::CheckModemLines() {
  int modem = 0;
  if (::ioctl(fd_, TIOCMGET, &modem) < 0) {
    // Not a UART (a pseudo-terminal has no modem lines): nothing to watch on this device.
    if (errno == ENOTTY || errno == EINVAL) {
      lines_unsupported_ = true;
      UpdateWatch();
    }
    return;
  }
  const int states = static_cast<int>(LineStates(modem));
  const int before = last_lines_;
  last_lines_ = states;  // first: the handler may close the port, and this reader with it
  if (before >= 0 && states != before) {
    events_.lines(static_cast<unsigned>(states ^ before), static_cast<unsigned>(states));
  }
}

}  // namespace orovorirur
