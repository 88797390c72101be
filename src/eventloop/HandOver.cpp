#include "eventloop/HandOver.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace orovorirur {

namespace {

struct HandOverState {
  std::mutex mutex;
  std::condition_variable_any done_changed;
  bool claimed = false;    // the main thread has started the task
  bool done = false;       // the task has finished
  bool abandoned = false;  // the caller gave up before the task was claimed
};

}  // namespace

bool HandOverAndWait(const std::function<void(Task)>& post, Task task, std::stop_token stop,
                     std::stop_token shutdown) {
  if (stop.stop_requested() || shutdown.stop_requested()) return false;
  auto state = std::make_shared<HandOverState>();
  post([state, task = std::move(task)] {
    {
      std::lock_guard lock(state->mutex);
      if (state->abandoned) return;
      state->claimed = true;
    }
    // Marks the hand-over done even when the task throws, so the waiting thread is released.
    struct MarkDone {
      HandOverState& state;
      ~MarkDone() {
        {
          std::lock_guard lock(state.mutex);
          state.done = true;
        }
        state.done_changed.notify_all();
      }
    } mark_done{*state};
    task();
  });

  // Registered before the lock is taken: it runs at once when the loop is already shut down.
  std::stop_callback wake_on_shutdown(shutdown, [&state] {
    std::lock_guard inner(state->mutex);
    state->done_changed.notify_all();
  });
  std::unique_lock lock(state->mutex);
  state->done_changed.wait(lock, stop, [&] { return state->done || shutdown.stop_requested(); });
  if (state->done) return true;
  if (state->claimed) {
    // Already running on the main thread: its buffer is in use, so wait for it to finish.
    state->done_changed.wait(lock, [&] { return state->done; });
    return true;
  }
  state->abandoned = true;
  return false;
}

}  // namespace orovorirur
