#include "eventloop/HandOver.h"

#include "eventloop/HandOverTicket.h"

namespace orovorirur {

bool HandOverAndWait(const std::function<void(Task)>& post, Task task, std::stop_token stop,
                     std::stop_token shutdown) {
  if (stop.stop_requested() || shutdown.stop_requested()) return false;
  return HandOverTicket::Post(post, std::move(task), std::move(shutdown)).Await(std::move(stop));
}

}  // namespace orovorirur
