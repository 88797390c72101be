#pragma once
// What a loop that can watch POSIX descriptors offers besides EventLoop: the real-time loop on
// POSIX and the Qt loop. A port then reads its device on the main thread, in the pump, and no
// thread of its own has to wake the main one. Ask a loop for it with dynamic_cast; a loop that
// cannot (Windows, the virtual-time loop of tests) leaves its user to keep a thread.

#include <functional>
#include <memory>

namespace orovorirur {

// One watched descriptor. Destroying it ends the watch: its handler never runs after that, even
// in a pump that already found the descriptor ready.
class DescriptorWatch {
 public:
  virtual ~DescriptorWatch() = default;
  // A disabled watch is not waited on, and its handler does not run. Main thread only.
  virtual void SetEnabled(bool enabled) = 0;
};

// Runs on the main thread when a watched descriptor is readable; `hungUp` when the loop saw the
// far side go away (a read then says so too).
using ReadyHandler = std::function<void(bool hungUp)>;

class DescriptorWatcher {
 public:
  // Watches `fd`: while the watch is enabled, each pump that finds it readable runs `onReady`
  // once, like a posted task. Null when the platform cannot. Created enabled. Main thread only.
  virtual std::unique_ptr<DescriptorWatch> WatchReadable(int fd, ReadyHandler onReady) = 0;

 protected:
  ~DescriptorWatcher() = default;
};

}  // namespace orovorirur
