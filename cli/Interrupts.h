#pragma once
// Ctrl+C (SIGINT; on Windows also Ctrl+Break) and SIGTERM (on Windows: the console window closed,
// logoff, shutdown) while a command runs. The first asks the running operation to stop at its
// next transaction, so it still leaves programming mode and closes the port; a second ends the
// program at once.

#include <atomic>
#include <functional>
#include <thread>

namespace orovorirur::cli {

class InterruptWatcher {
 public:
  // POSIX: blocks both signals in the calling thread and in every thread it starts from now on,
  // and watches them on a thread of its own. Windows: a console control handler. `onFirst` runs
  // there with the signal's number.
  explicit InterruptWatcher(std::function<void(int signal)> onFirst);
  ~InterruptWatcher();
  InterruptWatcher(const InterruptWatcher&) = delete;
  InterruptWatcher& operator=(const InterruptWatcher&) = delete;

  // The first signal received, or 0.
  int Received() const { return received_.load(); }

  // A signal arrived: the first is passed on, a second ends the program with 128 + its number.
  void Deliver(int signal);

 private:
  void Watch();

  std::function<void(int)> on_first_;
  std::atomic<int> received_{0};
  // POSIX: the signals and the watcher's stop, as descriptors, and the watcher.
  int signal_fd_ = -1;
  int stop_fd_ = -1;
  std::thread watcher_;
};

}  // namespace orovorirur::cli
