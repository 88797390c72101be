#pragma once
// orovorirur-sim as a child process: started with arguments, its device path read from the
// first line of its stdout; killed on destruction if it is still running.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/Spawn.h"

namespace orovorirur::sim::testing {

class SimProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& args,
                      std::chrono::milliseconds startLimit = std::chrono::seconds(10)) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    try {
      pid_ = orovorirur::testing::SpawnProgram(OROVORIRUR_SIM_PROGRAM, args, actions);
    } catch (...) {
      posix_spawn_file_actions_destroy(&actions);
      ::close(out[0]);
      ::close(out[1]);
      throw;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    stdout_ = out[0];
    device_path_ = ReadLine(startLimit);
  }
  ~SimProcess() {
    if (Running()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0) ::close(stdout_);
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // Reads its stdout until a line equal to `line` (false when it ended or `limit` passed).
  bool WaitForLine(const std::string& line, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      const std::string read = ReadLine(left);
      if (read == line) return true;
      if (read.empty()) return false;
    }
  }

  // The first line it printed: the device to open (empty if it ended first).
  const std::string& DevicePath() const { return device_path_; }
  pid_t Pid() const { return pid_; }
  void Signal(int signal) const { ::kill(pid_, signal); }

  bool Running() {
    if (exit_status_ || pid_ < 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return false;
    }
    return true;
  }
  // Its exit status once it has ended, waiting up to `limit`.
  std::optional<int> WaitExit(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exit_status_;
  }

 private:
  std::string ReadLine(std::chrono::milliseconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return {};
      pollfd p{stdout_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      char c;
      if (::read(stdout_, &c, 1) != 1) return {};
      if (c == '\n') return line;
      line.push_back(c);
    }
  }

  pid_t pid_ = -1;
  int stdout_ = -1;
  std::string device_path_;
  std::optional<int> exit_status_;
};

}  // namespace orovorirur::sim::testing
