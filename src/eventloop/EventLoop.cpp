#include "eventloop/EventLoop.h"

namespace orovorirur {

bool EventLoop::InvokeAndWait(Task task, std::stop_token stop) {
  if (stop.stop_requested() || shutdown_.stop_requested()) return false;
  return BeginInvoke(std::move(task)).Await(std::move(stop));
}

HandOverTicket EventLoop::BeginInvoke(Task task) {
  return HandOverTicket::Post([this](Task t) { Post(std::move(t)); }, std::move(task),
                              shutdown_.get_token());
}

}  // namespace orovorirur
