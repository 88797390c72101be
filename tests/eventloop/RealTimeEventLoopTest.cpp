#include "eventloop/RealTimeEventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace orovorirur {
namespace {

using namespace std::chrono_literals;

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

TEST(RealTimeEventLoop, HandOverRunsOnTheMainThreadAtAPumpPoint) {
  RealTimeEventLoop loop;
  std::atomic<bool> handed{false};
  std::thread::id ran_on;
  bool ran = false;
  bool delivered = false;
  std::jthread reader([&](std::stop_token stop) {
    delivered = loop.InvokeAndWait(
        [&] {
          ran_on = std::this_thread::get_id();
          ran = true;
        },
        stop);
    handed = true;
  });
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(handed.load()) << "the hand-over must wait for a pump";
  while (!ran) loop.ProcessEvents();
  reader.join();
  EXPECT_TRUE(handed.load());
  EXPECT_TRUE(delivered);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(RealTimeEventLoop, StoppedHandOverIsReleasedAndItsTaskNeverRuns) {
  RealTimeEventLoop loop;
  bool ran = false;
  bool delivered = true;
  {
    std::jthread reader(
        [&](std::stop_token stop) { delivered = loop.InvokeAndWait([&] { ran = true; }, stop); });
    std::this_thread::sleep_for(10ms);
  }  // jthread: request_stop + join, with no pump in between
  loop.Post([] {});
  loop.ProcessEvents();  // runs the abandoned hand-over, which must do nothing
  EXPECT_FALSE(delivered);
  EXPECT_FALSE(ran);
}

TEST(RealTimeEventLoop, ShutdownReleasesBlockedHandOvers) {
  RealTimeEventLoop loop;
  std::atomic<int> released{0};
  std::thread reader([&] {
    if (!loop.InvokeAndWait([] {}, std::stop_token{})) ++released;
  });
  std::this_thread::sleep_for(10ms);
  loop.Shutdown();
  reader.join();
  EXPECT_EQ(released.load(), 1);
  EXPECT_FALSE(loop.InvokeAndWait([] {}, std::stop_token{}));
}

TEST(RealTimeEventLoop, BeginInvokeReturnsAtOnceAndAwaitWaitsForThePump) {
  RealTimeEventLoop loop;
  std::atomic<bool> posted{false};
  std::atomic<bool> awaited{false};
  std::thread::id ran_on;
  bool delivered = false;
  std::jthread worker([&](std::stop_token stop) {
    HandOverTicket ticket = loop.BeginInvoke([&] { ran_on = std::this_thread::get_id(); });
    posted = true;
    delivered = ticket.Await(stop);
    awaited = true;
  });
  while (!posted) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(awaited.load()) << "Await must wait for a pump";
  loop.ProcessEvents();
  worker.join();
  EXPECT_TRUE(delivered);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(RealTimeEventLoop, AwaitingAStoppedOrShutDownHandOverDropsItsTask) {
  for (const bool shutdown : {false, true}) {
    RealTimeEventLoop loop;
    bool ran = false;
    bool delivered = true;
    {
      std::jthread worker([&](std::stop_token stop) {
        HandOverTicket ticket = loop.BeginInvoke([&] { ran = true; });
        delivered = ticket.Await(stop);
      });
      std::this_thread::sleep_for(10ms);
      if (shutdown) loop.Shutdown();
    }  // jthread: request_stop + join, with no pump in between
    loop.Post([] {});
    loop.ProcessEvents();  // runs the dropped hand-over, which must do nothing
    EXPECT_FALSE(delivered) << shutdown;
    EXPECT_FALSE(ran) << shutdown;
  }
}

TEST(RealTimeEventLoop, WaitingForTicksDoesNotSpin) {
  RealTimeEventLoop loop;
  int ticks = 0;
  auto timer = loop.CreateTimer(10ms, [&] { ++ticks; });
  timer->SetEnabled(true);
  const double cpu_start = ProcessCpuSeconds();
  const auto wall_start = std::chrono::steady_clock::now();
  while (ticks < 20) loop.ProcessEvents();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  EXPECT_GE(wall, 0.18);
  EXPECT_LT(ProcessCpuSeconds() - cpu_start, 0.5 * wall) << "the pump must block, not poll";
}

}  // namespace
}  // namespace orovorirur

namespace orovorirur {
namespace {

TEST(RealTimeEventLoop, AHandOverThatThrowsStillReleasesItsCaller) {
  RealTimeEventLoop loop;
  std::atomic<bool> released{false};
  std::thread reader([&] {
    loop.InvokeAndWait([] { throw std::runtime_error("handler failed"); }, std::stop_token{});
    released = true;
  });
  bool thrown = false;
  while (!thrown) {
    try {
      loop.ProcessEvents();
    } catch (const std::runtime_error&) {
      thrown = true;
    }
  }
  reader.join();
  EXPECT_TRUE(released.load());
}

}  // namespace
}  // namespace orovorirur
