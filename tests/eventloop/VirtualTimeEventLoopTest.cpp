#include "eventloop/VirtualTimeEventLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace orovorirur {
namespace {

using namespace std::chrono_literals;

TEST(VirtualTimeEventLoop, FiftyTicksCostNoWallTimeAndFiftyVirtualTicks) {
  VirtualTimeEventLoop loop;
  int ticks = 0;
  auto timer = loop.CreateTimer(10ms, [&] { ++ticks; });
  timer->SetEnabled(true);
  const auto wall_start = std::chrono::steady_clock::now();
  while (ticks < 50) loop.ProcessEvents();
  EXPECT_EQ(loop.Elapsed(), 500ms);
  // Ten virtual seconds in far less wall time than that, however loaded the machine is.
  while (ticks < 1000) loop.ProcessEvents();
  EXPECT_EQ(loop.Elapsed(), 10s);
  EXPECT_LT(std::chrono::steady_clock::now() - wall_start, 2s);
}

TEST(VirtualTimeEventLoop, PostedTasksRunBeforeTimeMoves) {
  VirtualTimeEventLoop loop;
  std::vector<std::string> order;
  auto timer = loop.CreateTimer(10ms, [&] { order.push_back("tick"); });
  timer->SetEnabled(true);
  loop.PostAfter(15ms, [&] { order.push_back("late"); });
  loop.Post([&] { order.push_back("now"); });
  for (int i = 0; i < 3; ++i) loop.ProcessEvents();
  EXPECT_EQ(order, (std::vector<std::string>{"now", "tick", "late"}));
  EXPECT_EQ(loop.Elapsed(), 15ms);
}

TEST(VirtualTimeEventLoop, ReEnablingAnEnabledTimerKeepsItsPeriod) {
  VirtualTimeEventLoop loop;
  int ticks = 0;
  auto timer = loop.CreateTimer(10ms, [&] { ++ticks; });
  timer->SetEnabled(true);
  loop.PostAfter(5ms, [&] { timer->SetEnabled(true); });
  loop.ProcessEvents();  // the task at 5 ms
  loop.ProcessEvents();  // the tick at 10 ms, not 15 ms
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(loop.Elapsed(), 10ms);
}

TEST(VirtualTimeEventLoop, PumpWithNothingThatCouldEverHappenFailsInsteadOfHanging) {
  VirtualTimeEventLoop loop(200ms);
  auto timer = loop.CreateTimer(10ms, [] {});  // disabled: no deadline
  std::thread poster([&loop] {
    std::this_thread::sleep_for(20ms);
    loop.Post([] {});
  });
  loop.ProcessEvents();  // released by the other thread's post
  poster.join();
  // Nothing at all: the stall is reported (after the loop's stall limit).
  EXPECT_THROW(loop.ProcessEvents(), EventLoopStalled);
}

}  // namespace
}  // namespace orovorirur
