// The core's event loop on Qt: hand-overs run at pump points on the main thread, timers tick
// through pumps that block instead of spinning.
#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "qt/QtEventLoop.h"

namespace orovorirur::gui {
namespace {

using namespace std::chrono_literals;

std::chrono::nanoseconds ThreadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

TEST(QtEventLoop, HandOverFromAnotherThreadRunsAtAPumpPointOnTheMainThread) {
  QtEventLoop loop;
  const auto main_thread = std::this_thread::get_id();
  bool pumping = false;
  bool ran = false;
  bool ran_while_pumping = false;
  std::thread::id ran_on;
  bool result = false;

  std::jthread worker([&](std::stop_token stop) {
    result = loop.InvokeAndWait(
        [&] {
          ran = true;
          ran_while_pumping = pumping;
          ran_on = std::this_thread::get_id();
        },
        stop);
  });
  while (!ran) {
    pumping = true;
    loop.ProcessEvents();
    pumping = false;
  }
  worker.join();
  EXPECT_TRUE(result);
  EXPECT_TRUE(ran_while_pumping);
  EXPECT_EQ(ran_on, main_thread);
}

// Both ways a thread waits for the main thread: in one call, and in two steps as a port's reader
// does (post, then await the ticket).
class QtEventLoopShutdown : public ::testing::TestWithParam<bool> {};

TEST_P(QtEventLoopShutdown, ReleasesAWaitingThreadWithoutRunningItsTask) {
  const bool twoSteps = GetParam();
  QtEventLoop loop;
  std::atomic<bool> ran{false};
  std::atomic<bool> result{true};
  std::jthread worker([&](std::stop_token stop) {
    const auto task = [&] { ran = true; };
    result = twoSteps ? loop.BeginInvoke(task).Await(stop) : loop.InvokeAndWait(task, stop);
  });
  std::this_thread::sleep_for(10ms);  // mostly already waiting; either order must release it
  loop.Shutdown();
  worker.join();  // returns because of the shutdown: nothing pumped
  EXPECT_FALSE(result);
  loop.Post([] {});
  loop.ProcessEvents();  // the abandoned task is skipped when it comes up
  EXPECT_FALSE(ran);
  EXPECT_FALSE(loop.InvokeAndWait([] {}, {})) << "refused after shutdown";
}

INSTANTIATE_TEST_SUITE_P(OneCallOrTwoSteps, QtEventLoopShutdown, ::testing::Bool());

TEST(QtEventLoop, StopTokenReleasesAWaitingThread) {
  QtEventLoop loop;
  std::atomic<bool> result{true};
  std::jthread worker([&](std::stop_token stop) { result = loop.InvokeAndWait([] {}, stop); });
  worker.request_stop();
  worker.join();
  EXPECT_FALSE(result);
}

TEST(QtEventLoop, TenTickWaitTakesAboutTenTicksWithoutSpinning) {
  QtEventLoop loop;
  int ticks = 0;
  auto timer = loop.CreateTimer(kTickInterval, [&ticks] { ++ticks; });
  EXPECT_FALSE(timer->Enabled()) << "created disabled";
  timer->SetEnabled(true);
  EXPECT_TRUE(timer->Enabled());

  int pumps = 0;
  const auto cpu_before = ThreadCpuTime();
  const auto wall_before = std::chrono::steady_clock::now();
  while (ticks < 10) {
    loop.ProcessEvents();
    ++pumps;
  }
  const auto wall = std::chrono::steady_clock::now() - wall_before;
  const auto cpu = ThreadCpuTime() - cpu_before;
  timer->SetEnabled(false);
  EXPECT_FALSE(timer->Enabled());

  EXPECT_EQ(ticks, 10);
  EXPECT_GE(wall, 9 * kTickInterval) << "ticks are not early";
  // A spinning pump would run thousands of times and burn the whole wait on the CPU.
  EXPECT_LE(pumps, 40);
  EXPECT_LT(cpu, wall / 2);
}

TEST(QtEventLoop, PostedTasksRunInOrderAtTheNextPump) {
  QtEventLoop loop;
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) loop.Post([&order, i] { order.push_back(i); });
  EXPECT_TRUE(order.empty()) << "nothing runs before a pump";
  while (order.size() < 5) loop.ProcessEvents();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(QtEventLoop, PostAfterWaitsAtLeastItsDelay) {
  QtEventLoop loop;
  bool ran = false;
  const auto start = std::chrono::steady_clock::now();
  loop.PostAfter(25'500us, [&ran] { ran = true; });
  while (!ran) loop.ProcessEvents();
  EXPECT_GE(std::chrono::steady_clock::now() - start, 25'500us);
}

TEST(QtEventLoop, ReEnablingAnEnabledTimerKeepsItsPeriod) {
  QtEventLoop loop;
  int ticks = 0;
  auto timer = loop.CreateTimer(std::chrono::milliseconds(30), [&ticks] { ++ticks; });
  timer->SetEnabled(true);
  // Enabled again every 5 ms: a timer that restarted its period would never tick. The time limit
  // only ends the test when it fails.
  const auto give_up = std::chrono::steady_clock::now() + 2s;
  while (ticks == 0 && std::chrono::steady_clock::now() < give_up) {
    timer->SetEnabled(true);
    loop.PostAfter(5ms, [] {});
    loop.ProcessEvents();
  }
  EXPECT_GT(ticks, 0);
}

}  // namespace
}  // namespace orovorirur::gui
