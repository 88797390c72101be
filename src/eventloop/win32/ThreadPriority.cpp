#include "eventloop/ThreadPriority.h"

#include <windows.h>

namespace orovorirur {

void LowerCurrentThreadToIdle() {
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_IDLE);
}

}  // namespace orovorirur
