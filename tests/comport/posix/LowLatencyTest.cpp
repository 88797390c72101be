// TComPort asks the serial driver for low latency while a port is open (USB adapters otherwise
// hold short replies up to 16 ms) and puts the driver's setting back on close. No adapter is
// attached where the tests run: a stand-in driver records what the port asks of it.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "comport/ComPort.h"
#include "comport/posix/PosixSerial.h"
#include "eventloop/RealTimeEventLoop.h"
#include "support/PtyPair.h"

namespace orovorirur {
namespace {

using testing::PtyPair;

constexpr int kLowLatency = 0x2000;  // ASYNC_LOW_LATENCY
constexpr int kSkipTest = 0x0040;    // ASYNC_SKIP_TEST, a bit the port must leave alone

class FakeDriver final : public SerialDriver {
 public:
  std::optional<int> flags;  // nothing: the driver has no serial settings
  bool refuses = false;
  std::vector<int> written;  // every SetFlags, in order

  std::optional<int> Flags(int) override { return flags; }
  bool SetFlags(int, int value) override {
    if (refuses) return false;
    written.push_back(value);
    flags = value;
    return true;
  }
};

struct Case {
  const char* name;
  std::optional<int> flags_before;
  bool refuses;
  std::vector<int> written_while_open;  // SetFlags calls made by Open
  std::vector<int> written_by_close;    // and by Close
  std::optional<int> flags_after;
};

class LowLatencyTest : public ::testing::TestWithParam<Case> {};

TEST_P(LowLatencyTest, OpenAsksForLowLatencyAndClosePutsTheSettingBack) {
  const Case& c = GetParam();
  RealTimeEventLoop loop;
  PtyPair pty;
  auto owned = std::make_unique<FakeDriver>();
  FakeDriver& driver = *owned;
  driver.flags = c.flags_before;
  driver.refuses = c.refuses;
  TComPort port(loop, MakePosixSerial(std::move(owned)));
  port.SetPortName(pty.SlavePath());
  ASSERT_TRUE(port.Connected()) << "a driver's answer never keeps the port from opening";
  EXPECT_EQ(driver.written, c.written_while_open);
  driver.written.clear();
  port.Close();
  EXPECT_EQ(driver.written, c.written_by_close);
  EXPECT_EQ(driver.flags, c.flags_after);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, LowLatencyTest,
    ::testing::Values(
        Case{"Normal", kSkipTest, false, {kSkipTest | kLowLatency}, {kSkipTest}, kSkipTest},
        Case{"AlreadyLow", kLowLatency, false, {}, {}, kLowLatency},
        Case{"NoSerialSettings", std::nullopt, false, {}, {}, std::nullopt},
        Case{"Refuses", 0, true, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LowLatency, OnlyTheLowLatencyBitGoesBackOnClose) {
  RealTimeEventLoop loop;
  PtyPair pty;
  auto owned = std::make_unique<FakeDriver>();
  FakeDriver& driver = *owned;
  driver.flags = 0;
  TComPort port(loop, MakePosixSerial(std::move(owned)));
  port.SetPortName(pty.SlavePath());
  ASSERT_TRUE(port.Connected());
  driver.flags = *driver.flags | kSkipTest;  // someone else changed another setting meanwhile
  port.Close();
  EXPECT_EQ(driver.flags, kSkipTest);
}

TEST(LowLatency, APseudoTerminalRefusesAndThePortWorksAsBefore) {
  RealTimeEventLoop loop;
  PtyPair pty;
  TComPort port(loop);  // the system's driver: a pty has no serial settings
  port.SetPortName(pty.SlavePath());
  ASSERT_TRUE(port.Connected());
  EXPECT_TRUE(port.SendText("ok"));
  EXPECT_EQ(pty.Read(2), "ok");
}

}  // namespace
}  // namespace orovorirur
