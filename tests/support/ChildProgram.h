#pragma once
// A program of ours run as a child process with stdin on /dev/null, its stdout and stderr
// collected through pipes: looked at while it runs, then waited for with its exit status and the
// CPU time it used. A child still running when this goes away is killed, so no test hangs.
// Free of the test framework: the benchmarks use it too.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/Spawn.h"

namespace orovorirur::testing {

struct ProgramRun {
  int status = -1;  // the exit status; 128 + signal when killed
  bool timed_out = false;
  double cpu_seconds = 0;  // user and system time the program used
  std::string out;
  std::string err;
};

// A signal sent to the program `after` its start.
struct TimedSignal {
  std::chrono::milliseconds after;
  int signal;
};

class ChildProgram {
 public:
  using Clock = std::chrono::steady_clock;

  ChildProgram(const std::string& program, const std::vector<std::string>& args) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (::pipe2(err, O_CLOEXEC) != 0) {
      ::close(out[0]);
      ::close(out[1]);
      throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    try {
      pid_ = SpawnProgram(program, args, actions);
    } catch (...) {
      posix_spawn_file_actions_destroy(&actions);
      for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
      throw;
    }
    posix_spawn_file_actions_destroy(&actions);
    started_ = Clock::now();
    ::close(out[1]);
    ::close(err[1]);
    fds_[0] = {out[0], POLLIN, 0};
    fds_[1] = {err[0], POLLIN, 0};
  }
  ~ChildProgram() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    CloseOutputs();
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  pid_t Pid() const { return pid_; }
  Clock::time_point Started() const { return started_; }
  // What it has written to stdout so far.
  const std::string& Out() const { return run_.out; }

  // Collects its output until stdout holds `text`: false when it closed its outputs (ended)
  // or `limit` passed first.
  bool WaitForOutput(std::string_view text, std::chrono::milliseconds limit) {
    return WaitUntil([&] { return run_.out.find(text) != std::string::npos; }, limit);
  }
  // The same until stdout holds `lines` whole lines.
  bool WaitForOutputLines(std::size_t lines, std::chrono::milliseconds limit) {
    return WaitUntil(
        [&] {
          return static_cast<std::size_t>(std::count(run_.out.begin(), run_.out.end(), '\n')) >=
                 lines;
        },
        limit);
  }

  // Collects its output until it ends and waits for it. Past `limit` from its start it is killed
  // and reported as timed out; `signals` are sent on their way.
  ProgramRun Finish(std::chrono::milliseconds limit, std::vector<TimedSignal> signals = {}) {
    const auto deadline = started_ + limit;
    while (open_ > 0) {
      const auto now = Clock::now();
      if (!signals.empty() && now >= started_ + signals.front().after) {
        ::kill(pid_, signals.front().signal);
        signals.erase(signals.begin());
        continue;
      }
      auto until = deadline;
      if (!signals.empty()) until = std::min(until, started_ + signals.front().after);
      if (Collect(until)) continue;
      if (until < deadline) continue;  // time for the next signal
      run_.timed_out = true;
      ::kill(pid_, SIGKILL);
      break;
    }
    CloseOutputs();
    int status = 0;
    rusage usage{};
    ::wait4(pid_, &status, 0, &usage);
    pid_ = -1;
    run_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    run_.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return run_;
  }

 private:
  template <typename Done>
  bool WaitUntil(Done done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
      if (open_ == 0 || !Collect(deadline)) return false;
    }
    return true;
  }

  // Reads what either pipe holds, waiting until `until` for something: false when nothing came.
  bool Collect(Clock::time_point until) {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      const int ready = left.count() > 0 ? ::poll(fds_, 2, static_cast<int>(left.count())) : 0;
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
      break;
    }
    std::string* sinks[2] = {&run_.out, &run_.err};
    for (int i = 0; i < 2; ++i) {
      if (fds_[i].fd < 0 || fds_[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(fds_[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        ::close(fds_[i].fd);
        fds_[i].fd = -1;
        --open_;
      }
    }
    return true;
  }
  void CloseOutputs() {
    for (pollfd& p : fds_) {
      if (p.fd >= 0) ::close(p.fd);
      p.fd = -1;
    }
    open_ = 0;
  }

  pid_t pid_ = -1;
  Clock::time_point started_;
  pollfd fds_[2] = {{-1, 0, 0}, {-1, 0, 0}};
  int open_ = 2;
  ProgramRun run_;
};

}  // namespace orovorirur::testing
