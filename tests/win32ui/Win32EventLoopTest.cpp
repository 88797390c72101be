// The Win32 event loop: hand-overs from other threads, timers and delayed tasks on the message
// queue, errors kept away from the window procedures, and WM_QUIT.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "win32/Win32EventLoop.h"

namespace orovorirur::win32gui {
namespace {

using namespace std::chrono_literals;

// Pumps until `done` holds; every pump blocks until something happened, so this never spins.
template <typename Condition>
void PumpUntil(Win32EventLoop& loop, Condition done) {
  while (!done()) loop.ProcessEvents();
}

TEST(Win32EventLoop, ATaskPostedFromAnotherThreadRunsOnTheMainThreadAtAPump) {
  Win32EventLoop loop;
  const auto main_thread = std::this_thread::get_id();
  std::thread::id ran_on;
  bool ran = false;
  std::jthread poster([&] {
    loop.Post([&] {
      ran_on = std::this_thread::get_id();
      ran = true;
    });
  });
  PumpUntil(loop, [&] { return ran; });
  EXPECT_EQ(ran_on, main_thread);
}

TEST(Win32EventLoop, TasksPostedTogetherRunInTheOrderTheyWerePosted) {
  Win32EventLoop loop;
  std::string order;
  loop.Post([&] { order += 'a'; });
  loop.Post([&] { order += 'b'; });
  loop.Post([&] { order += 'c'; });
  loop.ProcessEvents();
  EXPECT_EQ(order, "abc");
}

TEST(Win32EventLoop, InvokeAndWaitReturnsOnceTheMainThreadRanTheTask) {
  Win32EventLoop loop;
  std::atomic<int> value{0};
  std::atomic<bool> returned{false};
  bool result = false;
  std::jthread worker([&](std::stop_token stop) {
    result = loop.InvokeAndWait([&] { value = 7; }, stop);
    returned = true;
  });
  PumpUntil(loop, [&] { return value.load() == 7; });
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_TRUE(result);
}

TEST(Win32EventLoop, ShutdownReleasesAWorkerWaitingForAHandOver) {
  auto loop = std::make_unique<Win32EventLoop>();
  std::atomic<bool> waiting{false};
  bool result = true;
  bool ran = false;
  std::jthread worker([&](std::stop_token stop) {
    waiting = true;
    result = loop->InvokeAndWait([&] { ran = true; }, stop);
  });
  while (!waiting) std::this_thread::yield();
  loop->Shutdown();
  worker.join();
  EXPECT_FALSE(result);
  EXPECT_FALSE(ran);
}

TEST(Win32EventLoop, ARepeatingTimerTicksWhileEnabledAndNotAfter) {
  Win32EventLoop loop;
  int ticks = 0;
  auto timer = loop.CreateTimer(10ms, [&] { ++ticks; });
  EXPECT_FALSE(timer->Enabled());
  timer->SetEnabled(true);
  EXPECT_TRUE(timer->Enabled());
  PumpUntil(loop, [&] { return ticks >= 3; });
  timer->SetEnabled(false);
  const int at_disable = ticks;
  bool later = false;
  loop.PostAfter(60ms, [&] { later = true; });
  PumpUntil(loop, [&] { return later; });
  EXPECT_EQ(ticks, at_disable);
}

TEST(Win32EventLoop, ADelayedTaskRunsNoSoonerThanItsDelay) {
  Win32EventLoop loop;
  const auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point ran_at{};
  loop.PostAfter(40ms, [&] { ran_at = std::chrono::steady_clock::now(); });
  PumpUntil(loop, [&] { return ran_at != std::chrono::steady_clock::time_point{}; });
  EXPECT_GE(ran_at - start, 40ms);
}

TEST(Win32EventLoop, ProcessPendingEventsRunsWhatIsQueuedAndReturnsWhenNothingIs) {
  Win32EventLoop loop;
  int runs = 0;
  loop.Post([&] { ++runs; });
  loop.ProcessPendingEvents();
  EXPECT_EQ(runs, 1);
  loop.ProcessPendingEvents();  // nothing queued: returns instead of waiting
  EXPECT_EQ(runs, 1);
}

TEST(Win32EventLoop, AnErrorInATaskGoesToTheErrorHandlerAndTheNextTaskStillRuns) {
  Win32EventLoop loop;
  std::string reported;
  loop.Guard().OnError = [&](const std::string& text) { reported = text; };
  bool next_ran = false;
  loop.Post([] { throw std::runtime_error("Cannot open file x.hex"); });
  loop.Post([&] { next_ran = true; });
  loop.ProcessEvents();
  EXPECT_EQ(reported, "Cannot open file x.hex");
  EXPECT_TRUE(next_ran);
}

TEST(Win32EventLoop, QuitEndsTheProgramsLoopWithItsExitCode) {
  Win32EventLoop loop;
  ::PostQuitMessage(3);
  loop.ProcessEvents();
  EXPECT_TRUE(loop.QuitRequested());
  EXPECT_EQ(loop.ExitCode(), 3);
}

}  // namespace
}  // namespace orovorirur::win32gui
