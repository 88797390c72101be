#include "eventloop/HandOverTicket.h"

#include <atomic>
#include <cstdint>

#include "eventloop/Futex.h"

namespace orovorirur {

// One hand-over's progress in a single word: neither side takes a lock, and finishing the task
// costs a system call only when the worker already sleeps in Await.
struct HandOverState {
  static constexpr std::uint32_t kClaimed = 1;    // the main thread has started the task
  static constexpr std::uint32_t kDone = 2;       // the task has finished
  static constexpr std::uint32_t kAbandoned = 4;  // dropped before the main thread started it
  static constexpr std::uint32_t kSleeping = 8;   // the worker sleeps in Await, or is about to
  static constexpr std::uint32_t kPoked = 16;     // stop or shutdown: the worker must look again

  std::atomic<std::uint32_t> word{0};

  // Main thread: true when the task may run (the worker has not dropped it).
  bool Claim() {
    std::uint32_t seen = word.load(std::memory_order_acquire);
    do {
      if (seen & kAbandoned) return false;
    } while (!word.compare_exchange_weak(seen, seen | kClaimed, std::memory_order_acq_rel));
    return true;
  }
  void Finish() {
    if (word.fetch_or(kDone, std::memory_order_acq_rel) & kSleeping) FutexWakeAll(word);
  }
  void Poke() {
    word.fetch_or(kPoked, std::memory_order_acq_rel);
    FutexWakeAll(word);
  }
};

HandOverTicket::HandOverTicket() = default;
HandOverTicket::~HandOverTicket() = default;
HandOverTicket::HandOverTicket(HandOverTicket&&) noexcept = default;
HandOverTicket& HandOverTicket::operator=(HandOverTicket&&) noexcept = default;

HandOverTicket HandOverTicket::Post(const std::function<void(std::function<void()>)>& post,
                                    std::function<void()> task, std::stop_token shutdown) {
  HandOverTicket ticket;
  ticket.state_ = std::make_shared<HandOverState>();
  ticket.shutdown_ = std::move(shutdown);
  post([state = ticket.state_, task = std::move(task)] {
    if (!state->Claim()) return;
    // Finishes even when the task throws, so the worker is released.
    struct FinishOnExit {
      HandOverState& state;
      ~FinishOnExit() { state.Finish(); }
    } finish{*state};
    task();
  });
  return ticket;
}

bool HandOverTicket::Await(std::stop_token stop) {
  if (!state_) return true;
  HandOverState& state = *state_;
  // Registered before the first look: they poke at once when a stop is already requested.
  std::stop_callback poke_on_stop(stop, [&state] { state.Poke(); });
  std::stop_callback poke_on_shutdown(shutdown_, [&state] { state.Poke(); });
  for (;;) {
    std::uint32_t seen = state.word.load(std::memory_order_acquire);
    if (seen & HandOverState::kDone) return true;
    const bool given_up = stop.stop_requested() || shutdown_.stop_requested();
    if (given_up && !(seen & HandOverState::kClaimed)) {
      if (state.word.compare_exchange_strong(seen, seen | HandOverState::kAbandoned,
                                             std::memory_order_acq_rel)) {
        return false;
      }
      continue;  // the main thread claimed it meanwhile
    }
    if (!(seen & HandOverState::kSleeping)) {
      if (!state.word.compare_exchange_strong(seen, seen | HandOverState::kSleeping,
                                              std::memory_order_acq_rel)) {
        continue;
      }
      seen |= HandOverState::kSleeping;
    }
    FutexWait(state.word, seen);
  }
}

}  // namespace orovorirur
