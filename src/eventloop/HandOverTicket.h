#pragma once
// A task handed from a worker thread to the main thread, waited for in two steps: posting returns
// at once, Await blocks until the main thread has run it. The worker may wait for other things in
// between (the port's reader waits for its device), but must not touch what the task uses.

#include <functional>
#include <memory>
#include <stop_token>

namespace orovorirur {

struct HandOverState;

class HandOverTicket {
 public:
  // A ticket for nothing: Await returns true at once.
  HandOverTicket();
  ~HandOverTicket();
  HandOverTicket(HandOverTicket&&) noexcept;
  HandOverTicket& operator=(HandOverTicket&&) noexcept;

  // Posts `task` through `post` (the loop's Post). A `shutdown` request releases Await like a
  // stop request.
  static HandOverTicket Post(const std::function<void(std::function<void()>)>& post,
                             std::function<void()> task, std::stop_token shutdown);

  // Blocks until the task has run: true. When `stop` or shutdown is requested before the main
  // thread started it, the task is dropped (it never runs) and the result is false. A task the
  // main thread has started is always waited for, since it uses the caller's data.
  bool Await(std::stop_token stop);

 private:
  std::shared_ptr<HandOverState> state_;
  std::stop_token shutdown_;
};

}  // namespace orovorirur
