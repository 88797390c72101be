// The real-time loop watching descriptors: a readable descriptor ends the pump's sleep and its
// handler runs in the pump, on the main thread, like a posted task.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "eventloop/RealTimeEventLoop.h"
#include "support/ThreadStates.h"

namespace orovorirur {
namespace {

using namespace std::chrono_literals;

class Pipe {
 public:
  Pipe() {
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe2");
  }
  ~Pipe() {
    CloseWriteEnd();
    ::close(fds_[0]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int ReadEnd() const { return fds_[0]; }
  void Put(char byte) {
    if (::write(fds_[1], &byte, 1) != 1) throw std::runtime_error("write");
  }
  char Take() {
    char byte = 0;
    return ::read(fds_[0], &byte, 1) == 1 ? byte : '\0';
  }
  void CloseWriteEnd() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(DescriptorWatch, AReadableDescriptorWakesThePumpAndItsHandlerRunsThere) {
  RealTimeEventLoop loop;
  Pipe pipe;
  std::string taken;
  std::thread::id ran_on;
  auto watch = loop.WatchReadable(pipe.ReadEnd(), [&](bool) {
    ran_on = std::this_thread::get_id();
    taken += pipe.Take();
  });
  ASSERT_NE(watch, nullptr);
  std::jthread writer([&] {
    testing::ThreadStates::SnapshotOnceAsleep();  // the main thread sleeps in the pump
    pipe.Put('a');
  });
  loop.ProcessEvents();  // no timer, no post: only the descriptor can end it
  EXPECT_EQ(taken, "a");
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

// A pump that has other work runs ready handlers too, ahead of that work; so does the pump
// that never sleeps (the scope's).
TEST(DescriptorWatch, APumpWithWorkDueAlsoRunsReadyHandlersFirst) {
  for (const bool sleeping_pump : {true, false}) {
    RealTimeEventLoop loop;
    Pipe pipe;
    std::string order;
    auto watch = loop.WatchReadable(pipe.ReadEnd(), [&](bool) { order += pipe.Take(); });
    pipe.Put('r');
    loop.Post([&] { order += 't'; });
    if (sleeping_pump) {
      loop.ProcessEvents();
    } else {
      loop.ProcessPendingEvents();
    }
    EXPECT_EQ(order, "rt") << sleeping_pump;
  }
}

TEST(DescriptorWatch, ADisabledWatchIsNotWaitedOnAndItsHandlerDoesNotRun) {
  RealTimeEventLoop loop;
  Pipe pipe;
  int handled = 0;
  auto watch = loop.WatchReadable(pipe.ReadEnd(), [&](bool) { ++handled; });
  watch->SetEnabled(false);
  pipe.Put('x');
  bool ticked = false;
  auto timer = loop.CreateTimer(20ms, [&] { ticked = true; });
  timer->SetEnabled(true);
  loop.ProcessEvents();
  EXPECT_TRUE(ticked) << "the pump slept until the tick: the ready descriptor did not end it";
  EXPECT_EQ(handled, 0);
  watch->SetEnabled(true);
  loop.ProcessEvents();
  EXPECT_EQ(handled, 1);
}

TEST(DescriptorWatch, AHandlerDoesNotRunOnceItsWatchIsGone) {
  RealTimeEventLoop loop;
  Pipe first_pipe;
  Pipe second_pipe;
  std::unique_ptr<DescriptorWatch> second;
  int second_handled = 0;
  auto first = loop.WatchReadable(first_pipe.ReadEnd(), [&](bool) {
    first_pipe.Take();
    second.reset();  // an earlier handler of the same pump ends the other watch
  });
  second = loop.WatchReadable(second_pipe.ReadEnd(), [&](bool) { ++second_handled; });
  first_pipe.Put('1');
  second_pipe.Put('2');
  loop.ProcessEvents();
  EXPECT_EQ(second_handled, 0);
}

TEST(DescriptorWatch, AHangUpIsReported) {
  RealTimeEventLoop loop;
  Pipe pipe;
  bool hung_up = false;
  auto watch = loop.WatchReadable(pipe.ReadEnd(), [&](bool hungUp) { hung_up = hungUp; });
  pipe.CloseWriteEnd();
  loop.ProcessEvents();
  EXPECT_TRUE(hung_up);
}

}  // namespace
}  // namespace orovorirur
