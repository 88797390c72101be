#include "eventloop/WakeableSleep.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace orovorirur {

namespace {

// ppoll's time-out for `deadline`, to the nanosecond (timer ticks must not stretch).
timespec TimeLeft(WakeableSleep::TimePoint deadline) {
  const auto left = std::max(std::chrono::nanoseconds::zero(),
                             std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 deadline - std::chrono::steady_clock::now()));
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  return {static_cast<time_t>(seconds.count()), static_cast<long>((left - seconds).count())};
}

void Note(const pollfd& polled, WatchedDescriptor& watched) {
  watched.hung_up = (polled.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  watched.ready = watched.hung_up || (polled.revents & POLLIN) != 0;
}

}  // namespace

WakeableSleep::WakeableSleep() : wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeableSleep::~WakeableSleep() {
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

bool WakeableSleep::CanWatchDescriptors() {
  return true;
}

void WakeableSleep::Sleep(std::uint32_t armed, std::optional<TimePoint> deadline,
                          std::span<WatchedDescriptor> watched) {
  if (!(armed & kSleeping)) {
    if (!word_.compare_exchange_strong(armed, armed | kSleeping, std::memory_order_acq_rel)) {
      return;  // woken meanwhile
    }
  }
  // Two entries cover the usual case (the wake-up and one port) without an allocation.
  pollfd small[2];
  std::vector<pollfd> large;
  const std::size_t count = 1 + watched.size();
  pollfd* fds = small;
  if (count > std::size(small)) {
    large.resize(count);
    fds = large.data();
  }
  fds[0] = {wake_fd_, POLLIN, 0};
  for (std::size_t i = 0; i < watched.size(); ++i) fds[i + 1] = {watched[i].fd, POLLIN, 0};
  timespec left{};
  if (deadline) left = TimeLeft(*deadline);
  const int ready = ::ppoll(fds, count, deadline ? &left : nullptr, nullptr);
  if (ready <= 0) return;  // time-out, or EINTR: the caller looks again
  if (fds[0].revents & POLLIN) {
    std::uint64_t drained;
    [[maybe_unused]] auto got = ::read(wake_fd_, &drained, sizeof drained);
  }
  for (std::size_t i = 0; i < watched.size(); ++i) Note(fds[i + 1], watched[i]);
}

void WakeableSleep::Look(std::span<WatchedDescriptor> watched) {
  pollfd small[1];
  std::vector<pollfd> large;
  pollfd* fds = small;
  if (watched.size() > std::size(small)) {
    large.resize(watched.size());
    fds = large.data();
  }
  for (std::size_t i = 0; i < watched.size(); ++i) fds[i] = {watched[i].fd, POLLIN, 0};
  if (::poll(fds, watched.size(), 0) <= 0) return;
  for (std::size_t i = 0; i < watched.size(); ++i) Note(fds[i], watched[i]);
}

void WakeableSleep::Wake() {
  std::uint32_t seen = word_.load(std::memory_order_relaxed);
  while (
      !word_.compare_exchange_weak(seen, (seen + kWoken) & ~kSleeping, std::memory_order_acq_rel)) {
  }
  if (seen & kSleeping) {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_fd_, &one, sizeof one);
  }
}

}  // namespace orovorirur
