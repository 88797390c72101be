#include "eventloop/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>

namespace orovorirur {

void LowerCurrentThreadToIdle() {
  sched_param idle{};
  ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &idle);
}

}  // namespace orovorirur
