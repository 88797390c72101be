#include "sim/server/PtyServer.h"

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace orovorirur::sim {

PtyServer::PtyServer(ProgrammerModel& model, const PtyMaster& pty, SignalEvents& signals)
    : model_(model), pty_(pty), signals_(signals), output_(model.Options().reply_chunk_size) {}

SimTime PtyServer::Now() const {
  return std::chrono::steady_clock::now() - start_;
}

ServerEnd PtyServer::Run() {
  // Sleeps toward a reply's due time end within a microsecond of it, not up to 50 us later.
  ::prctl(PR_SET_TIMERSLACK, 1UL);
  for (;;) {
    if (client_present_) SpinToDue();
    if (client_present_ && !WriteDue()) ClientLeft();
    if (model_.HungUp() && output_.Empty()) return ServerEnd::kHungUp;

    pollfd fds[2] = {{signals_.Fd(), POLLIN, 0}, {pty_.Fd(), POLLIN, 0}};
    if (output_blocked_) fds[1].events |= POLLOUT;
    const nfds_t count = client_present_ ? 2 : 1;
    const auto timeout = Timeout();
    timespec wait{};
    if (timeout) {
      const auto ns = std::max<SimTime::rep>(timeout->count(), 0);
      wait.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
      wait.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    const SimTime asked = timeout ? Now() + *timeout : SimTime{0};
    const int ready = ::ppoll(fds, count, timeout ? &wait : nullptr, nullptr);
    if (ready < 0 && errno != EINTR) throw std::system_error(errno, std::system_category(), "poll");
    if (ready == 0 && client_present_ && timeout && *timeout > SimTime{0}) {
      early_.Woke(asked, Now());
    }
    for (int signal = signals_.Take(); signal != 0; signal = signals_.Take()) {
      if (signal == SIGUSR1) {
        if (OnSaveRequest) OnSaveRequest();
      } else {
        return ServerEnd::kSignal;
      }
    }
    if (fds[1].revents & POLLOUT) output_blocked_ = false;
    // Without a client the read is how the server notices one arrived.
    if (client_present_ ? (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0 : true) {
      if (!ReadClient()) ClientLeft();
    }
  }
}

bool PtyServer::ReadClient() {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(pty_.Fd(), buffer, sizeof buffer);
    if (got > 0) {
      client_present_ = true;
      bytes_from_client_ += static_cast<std::size_t>(got);
      if (model_.HungUp()) continue;
      output_.Push(model_.Receive(std::string_view(buffer, static_cast<std::size_t>(got)), Now()));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) {
      client_present_ = true;  // open, and nothing more to read
      return true;
    }
    return false;  // EIO: no client has the slave open
  }
}

bool PtyServer::WriteDue() {
  while (!output_blocked_) {
    const SimTime now = Now();
    const std::string due = output_.Due(now);
    if (due.empty()) return true;
    const ssize_t written = ::write(pty_.Fd(), due.data(), due.size());
    if (written > 0) {
      output_.Consumed(static_cast<std::size_t>(written), now);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      output_blocked_ = true;  // the client's input queue is full: wait until it reads
      return true;
    }
    return false;
  }
  return true;
}

void PtyServer::ClientLeft() {
  if (client_present_) {
    model_.AbandonPartialCommand();
    output_.Clear();
    if (OnClientLeft) OnClientLeft(bytes_from_client_);
  }
  bytes_from_client_ = 0;
  client_present_ = false;
  output_blocked_ = false;
}

void PtyServer::SpinToDue() {
  if (output_blocked_) return;
  const auto due = output_.NextDue();
  if (due && early_.SpinFor(*due - Now())) SpinUntil(*due, [this] { return Now(); });
}

std::optional<SimTime> PtyServer::Timeout() const {
  if (!client_present_) return kClientPollInterval;
  if (output_blocked_) return std::nullopt;
  const auto due = output_.NextDue();
  if (!due) return std::nullopt;
  return early_.SleepFor(*due - Now());
}

}  // namespace orovorirur::sim
