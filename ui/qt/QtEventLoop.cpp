#include "qt/QtEventLoop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>

#include "eventloop/WakeableSleep.h"
#include "qt/GuardedApplication.h"

namespace orovorirur::gui {

namespace {

class QtRepeatingTimer final : public RepeatingTimer {
 public:
  QtRepeatingTimer(std::chrono::milliseconds interval, Task onTick) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(interval);
    QObject::connect(&timer_, &QTimer::timeout,
                     [onTick = std::move(onTick)] { RunGuarded(onTick); });
  }
  void SetEnabled(bool enabled) override {
    // QTimer::start restarts a running timer; an enabled timer must keep its period.
    if (enabled && !timer_.isActive()) timer_.start();
    if (!enabled) timer_.stop();
  }
  bool Enabled() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

class QtDescriptorWatch final : public DescriptorWatch {
 public:
  QtDescriptorWatch(int fd, ReadyHandler onReady) : notifier_(fd, QSocketNotifier::Read) {
    // Qt reports a hang-up as readable; the read that follows says what it was.
    QObject::connect(&notifier_, &QSocketNotifier::activated, [onReady = std::move(onReady)] {
      RunGuarded([&onReady] { onReady(false); });
    });
  }
  void SetEnabled(bool enabled) override { notifier_.setEnabled(enabled); }

 private:
  QSocketNotifier notifier_;
};

}  // namespace

QtEventLoop::QtEventLoop() = default;

QtEventLoop::~QtEventLoop() {
  Shutdown();
}

void QtEventLoop::ProcessEvents() {
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtEventLoop::ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventLoop::Post(Task task) {
  QMetaObject::invokeMethod(
      &receiver_, [task = std::move(task)] { RunGuarded(task); }, Qt::QueuedConnection);
}

void QtEventLoop::PostAfter(std::chrono::microseconds delay, Task task) {
  // At least `delay`: round up to Qt's whole milliseconds.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay);
  QTimer::singleShot(ms, Qt::PreciseTimer, &receiver_,
                     [task = std::move(task)] { RunGuarded(task); });
}

std::unique_ptr<RepeatingTimer> QtEventLoop::CreateTimer(std::chrono::milliseconds interval,
                                                         Task onTick) {
  return std::make_unique<QtRepeatingTimer>(interval, std::move(onTick));
}

std::unique_ptr<DescriptorWatch> QtEventLoop::WatchReadable(int fd, ReadyHandler onReady) {
  // A port's descriptor is a POSIX one; elsewhere the port keeps its reader thread.
  if (!WakeableSleep::CanWatchDescriptors()) return nullptr;
  return std::make_unique<QtDescriptorWatch>(fd, std::move(onReady));
}

}  // namespace orovorirur::gui
