#pragma once
// InvokeAndWait built on Post: shared by every loop implementation.

#include <stop_token>

#include "eventloop/EventLoop.h"

namespace orovorirur {

// Posts `task` through `post` and waits until it ran, `stop` is requested or `shutdown` is.
bool HandOverAndWait(const std::function<void(Task)>& post, Task task, std::stop_token stop,
                     std::stop_token shutdown);

}  // namespace orovorirur
