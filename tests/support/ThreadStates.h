#pragma once
// The other threads of this process as /proc shows them (Linux): lets a test wait until a thread
// that something woke has done its work and gone back to sleep, instead of sleeping "long
// enough".

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace orovorirur::testing {

class ThreadStates {
 public:
  // Waits until every other thread sleeps, then notes how often each has gone to sleep so far.
  static ThreadStates SnapshotOnceAsleep(
      std::chrono::milliseconds timeout = std::chrono::seconds(2)) {
    ThreadStates states;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      states.sleeps_.clear();
      bool all_asleep = true;
      for (const auto& [tid, status] : OtherThreads()) {
        all_asleep = all_asleep && status.asleep;
        states.sleeps_[tid] = status.sleeps;
      }
      if (all_asleep || std::chrono::steady_clock::now() >= deadline) return states;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Waits until every thread of the snapshot has gone to sleep again since, and sleeps now;
  // whether that came to be within `timeout`.
  bool AwaitAllAsleepAfterAWake(std::chrono::milliseconds timeout = std::chrono::seconds(2)) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const auto now = OtherThreads();
      bool done = true;
      for (const auto& [tid, sleeps] : sleeps_) {
        const auto found = now.find(tid);
        done = done && found != now.end() && found->second.asleep && found->second.sleeps > sleeps;
      }
      if (done) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  struct Status {
    bool asleep = false;
    long sleeps = 0;  // voluntary context switches
  };

  static std::map<long, Status> OtherThreads() {
    std::map<long, Status> threads;
    const long self = static_cast<long>(::syscall(SYS_gettid));
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
      const long tid = std::stol(entry.path().filename().string());
      if (tid == self) continue;
      std::ifstream file(entry.path() / "status");
      Status status;
      for (std::string line; std::getline(file, line);) {
        if (line.rfind("State:", 0) == 0) {
          status.asleep = line.find_first_not_of(" \t", 6) == line.find('S', 6);
        }
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
          status.sleeps = std::stol(line.substr(line.find(':') + 1));
        }
      }
      threads[tid] = status;
    }
    return threads;
  }

  std::map<long, long> sleeps_;
};

}  // namespace orovorirur::testing
