#include "comport/posix/ReadThread.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace orovorirur {

namespace {
// Modem lines are looked at this often, not after every chunk: on USB adapters (ftdi_sio) each
// look is a control transfer to the adapter, which would delay the next chunk by up to a
// millisecond.
constexpr std::chrono::milliseconds kModemPoll{100};

unsigned LineStates(int modem) {
  return ((modem & TIOCM_CTS) ? kLineCts : 0) | ((modem & TIOCM_DSR) ? kLineDsr : 0) |
         ((modem & TIOCM_RNG) ? kLineRing : 0);
}
}  // namespace

TReadThread::TReadThread(EventLoop& loop, int fd, std::uint32_t bufferSize, ReaderEvents events)
    : loop_(loop),
      fd_(fd),
      buffer_(bufferSize),
      events_(std::move(events)),
      wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      thread_([this](std::stop_token stop) { Run(stop); }) {}

TReadThread::~TReadThread() {
  thread_.request_stop();
  Wake();
  if (thread_.joinable()) thread_.join();
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

void TReadThread::SetActive(bool active) {
  if (active_.exchange(active) != active) Wake();
}

void TReadThread::Wake() {
  if (wake_fd_ < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(wake_fd_, &one, sizeof one);
}

void TReadThread::Run(std::stop_token stop) {
  using Clock = std::chrono::steady_clock;
  // The last chunk's hand-over. The buffer is the main thread's until it has run, and the thread
  // waits for that only when the next chunk is there to read: the main thread's taking the chunk
  // then wakes no one, and the reader sleeps on the device alone.
  HandOverTicket handed;
  auto next_line_check = Clock::now();
  while (!stop.stop_requested()) {
    const bool active = active_.load();
    const bool reading = active && !hung_up_.load();
    const bool watching = reading && events_.watch_lines && !lines_unsupported_;
    const auto now = Clock::now();
    if (watching && now >= next_line_check) {
      CheckModemLines(stop);
      next_line_check = Clock::now() + kModemPoll;
      continue;
    }
    pollfd fds[2] = {{wake_fd_, POLLIN, 0}, {fd_, POLLIN, 0}};
    const int count = reading ? 2 : 1;
    // Measured from the same `now` as the check above: never negative, which poll would take as
    // "no time limit" and stop watching the lines.
    const int timeout =
        watching ? static_cast<int>(
                       std::chrono::ceil<std::chrono::milliseconds>(next_line_check - now).count())
                 : -1;
    const int ready = ::poll(fds, count, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;  // the wake-up descriptor is gone: nothing sensible left to wait on
    }
    if (fds[0].revents & POLLIN) {
      std::uint64_t drained;
      [[maybe_unused]] auto got = ::read(wake_fd_, &drained, sizeof drained);
      continue;  // re-read the flags
    }
    if (!reading) continue;
    if (fds[1].revents & POLLIN) {
      if (!handed.Await(stop)) break;
      const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
      if (got > 0) {
        const auto size = static_cast<std::int32_t>(got);
        handed = loop_.BeginInvoke([this, size] { events_.packet(buffer_.data(), size, 0); });
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        hung_up_ = true;  // end of file or EIO: the device went away
      }
    } else if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      hung_up_ = true;
    }
  }
  // Asked to stop: a chunk the main thread has not started is dropped, one it has is waited for.
  handed.Await(stop);
}

void TReadThread::CheckModemLines(std::stop_token stop) {
  int modem = 0;
  if (::ioctl(fd_, TIOCMGET, &modem) < 0) {
    // Not a UART (a pseudo-terminal has no modem lines): nothing to watch on this device.
    if (errno == ENOTTY || errno == EINVAL) lines_unsupported_ = true;
    return;
  }
  const int states = static_cast<int>(LineStates(modem));
  if (last_lines_ >= 0 && states != last_lines_) {
    const unsigned changed = static_cast<unsigned>(states ^ last_lines_);
    loop_.InvokeAndWait(
        [this, changed, states] { events_.lines(changed, static_cast<unsigned>(states)); }, stop);
  }
  last_lines_ = states;
}

}  // namespace orovorirur
