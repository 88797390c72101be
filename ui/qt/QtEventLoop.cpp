#include "qt/QtEventLoop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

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

}  // namespace orovorirur::gui
