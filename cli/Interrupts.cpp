#include "cli/Interrupts.h"

#include <cstdlib>

namespace orovorirur::cli {

void InterruptWatcher::Deliver(int signal) {
  int none = 0;
  if (!received_.compare_exchange_strong(none, signal)) {
    // A second request: the user wants out now, whatever the chip is left in.
    std::_Exit(128 + signal);
  }
  on_first_(signal);
}

}  // namespace orovorirur::cli
