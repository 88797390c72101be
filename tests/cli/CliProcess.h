#pragma once
// Runs orovorirur-cli as a child process with stdin on /dev/null, collecting stdout, stderr and
// the exit status. A run past its time limit is killed and reported as such, so no test hangs.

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
#include <vector>

#include "support/Spawn.h"

namespace orovorirur::cli::testing {

struct CliRun {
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

inline CliRun RunCli(const std::vector<std::string>& args,
                     std::chrono::milliseconds limit = std::chrono::seconds(60),
                     std::vector<TimedSignal> signals = {}) {
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  pid_t pid = -1;
  try {
    pid = orovorirur::testing::SpawnProgram(OROVORIRUR_CLI_PROGRAM, args, actions);
  } catch (...) {
    posix_spawn_file_actions_destroy(&actions);
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    throw;
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);

  CliRun run;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + limit;
  while (open > 0) {
    const auto now = std::chrono::steady_clock::now();
    if (!signals.empty() && now >= started + signals.front().after) {
      ::kill(pid, signals.front().signal);
      signals.erase(signals.begin());
      continue;
    }
    auto until = deadline;
    if (!signals.empty()) until = std::min(until, started + signals.front().after);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    const int ready = left.count() > 0 ? ::poll(fds, 2, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0 && until < deadline) continue;  // time for the next signal
    if (ready <= 0) {
      run.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& p : fds) {
    if (p.fd >= 0) ::close(p.fd);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  run.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return run;
}

}  // namespace orovorirur::cli::testing
