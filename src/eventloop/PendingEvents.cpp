#include "eventloop/PendingEvents.h"

#include <exception>

namespace orovorirur {

void PendingEvents::TakeReady(TimePoint now, std::vector<Task>& ready) {
  while (!posted_.empty()) {
    ready.push_back(std::move(posted_.front()));
    posted_.pop_front();
  }
  while (!delayed_.empty() && delayed_.begin()->first <= now) {
    ready.push_back(std::move(delayed_.begin()->second));
    delayed_.erase(delayed_.begin());
  }
  for (auto& tick : timers_.TakeDue(now)) ready.push_back(std::move(tick));
}

std::optional<PendingEvents::TimePoint> PendingEvents::NextDeadline() const {
  std::optional<TimePoint> next = timers_.NextDeadline();
  if (!delayed_.empty() && (!next || delayed_.begin()->first < *next)) {
    next = delayed_.begin()->first;
  }
  return next;
}

void RunAll(std::vector<Task>& tasks) {
  std::exception_ptr first;
  for (auto& task : tasks) {
    try {
      task();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace orovorirur
