#pragma once
// The core's event loop on top of Qt's: posted tasks are queued calls on a main-thread object,
// timers are QTimers, watched descriptors QSocketNotifiers, and a pump is one round of
// QCoreApplication::processEvents.

#include <QObject>

#include "eventloop/DescriptorWatch.h"
#include "eventloop/EventLoop.h"

namespace orovorirur::gui {

class QtEventLoop final : public EventLoop, public DescriptorWatcher {
 public:
  // Create on the main thread, after the QApplication.
  QtEventLoop();
  ~QtEventLoop() override;
  QtEventLoop(const QtEventLoop&) = delete;
  QtEventLoop& operator=(const QtEventLoop&) = delete;

  void ProcessEvents() override;
  void ProcessPendingEvents() override;
  void Post(Task task) override;
  void PostAfter(std::chrono::microseconds delay, Task task) override;
  std::unique_ptr<RepeatingTimer> CreateTimer(std::chrono::milliseconds interval,
                                              Task onTick) override;
  // A socket notifier: Qt's own wait (the window's events) also watches the port.
  std::unique_ptr<DescriptorWatch> WatchReadable(int fd, ReadyHandler onReady) override;

 private:
  QObject receiver_;  // lives in the main thread: queued calls on it run there
};

}  // namespace orovorirur::gui
