#include "sim/server/EarlyWake.h"

#include <gtest/gtest.h>

namespace orovorirur::sim {
namespace {

using namespace std::chrono_literals;

// Feeds `count` sleeps that each ended `late` after the time asked for.
void WakeLate(EarlyWake& wake, SimTime late, int count) {
  SimTime asked = 1ms;
  for (int i = 0; i < count; ++i, asked += 1ms) wake.Woke(asked, asked + late);
}

TEST(EarlyWake, SleepsEndAsEarlyAsTheMachineWakesLate) {
  EarlyWake wake;
  for (int i = 0; i < 100; ++i) {  // late by 26 to 34 us, 30 in the middle
    for (const SimTime late : {26us, 30us, 34us, 30us}) WakeLate(wake, late, 1);
  }
  const double margin_us = std::chrono::duration<double, std::micro>(wake.Margin()).count();
  EXPECT_NEAR(margin_us, 30.0, 4.0);
  EXPECT_EQ(wake.SleepFor(347us), 347us - wake.Margin());
  EXPECT_EQ(wake.SleepFor(10us), 0us) << "closer than the margin: no sleep at all";
  EXPECT_TRUE(wake.SpinFor(10us));
  EXPECT_FALSE(wake.SpinFor(347us)) << "far off: sleep, do not spin";
  EXPECT_FALSE(wake.SpinFor(0us)) << "already due: nothing to spin for";
}

TEST(EarlyWake, TheMarginFollowsTheLatenessDownAndStaysBounded) {
  EarlyWake wake;
  WakeLate(wake, 10ms, 500);  // a machine stalled for a while
  EXPECT_EQ(wake.Margin(), EarlyWake::kMaxMargin) << "never spins longer than the bound";
  WakeLate(wake, 0us, 500);  // and prompt again
  EXPECT_EQ(wake.Margin(), 0us);
  EXPECT_EQ(wake.SleepFor(347us), 347us);
}

TEST(EarlyWake, ARareLateWakeDoesNotMoveTheMarginMuch) {
  EarlyWake wake;
  WakeLate(wake, 20us, 200);
  const SimTime settled = wake.Margin();
  for (int i = 0; i < 50; ++i) {
    WakeLate(wake, 20us, 9);
    WakeLate(wake, 2ms, 1);  // one wake in ten is very late
  }
  EXPECT_LT(wake.Margin() - settled, 10us);
}

}  // namespace
}  // namespace orovorirur::sim
