#include "sim/transport/SimTransport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "eventloop/VirtualTimeEventLoop.h"
#include "protocol/Commands.h"
#include "protocol/Transactions.h"
#include "ui/ListBox.h"

namespace orovorirur::sim {
namespace {

using namespace std::chrono_literals;

class SimTransportTest : public ::testing::Test {
 protected:
  void Use(SimTransport& port) {
    port.OnReadPacket = [this](const void* data, std::int32_t size, std::uint32_t errCode) {
      EXPECT_EQ(errCode, 0u);
      packets.emplace_back(static_cast<const char*>(data), static_cast<std::size_t>(size));
      packet_times.push_back(loop.Elapsed());
    };
  }
  void OpenActive(SimTransport& port) {
    Use(port);
    port.SetPortName("/dev/ttySIM0");
    ASSERT_TRUE(port.Connected());
    port.SetReaderActive(true);
  }
  std::string Received() const {
    std::string all;
    for (const auto& packet : packets) all += packet;
    return all;
  }
  // Pumps until `count` bytes arrived (virtual time: costs nothing).
  void PumpUntilReceived(std::size_t count) {
    while (Received().size() < count) loop.ProcessEvents();
  }

  VirtualTimeEventLoop loop{std::chrono::milliseconds(200)};
  std::vector<std::string> packets;
  std::vector<std::chrono::microseconds> packet_times;
};

TEST_F(SimTransportTest, RepliesArriveAtTheNextPumpNeverInsideTheWrite) {
  SimTransport port(loop);
  OpenActive(port);
  EXPECT_TRUE(port.SendText("S"));
  EXPECT_TRUE(packets.empty());
  loop.ProcessEvents();
  EXPECT_EQ(packets, std::vector<std::string>{"AVR ISP"});
  EXPECT_EQ(loop.Elapsed(), 0us);
  EXPECT_EQ(port.Model().ReceivedBytes(), "S");
}

TEST_F(SimTransportTest, ReplyLatencyOfSomeTicksDelaysTheReply) {
  SimTransport port(loop, {.reply_latency = 3 * kTickInterval});
  OpenActive(port);
  ASSERT_TRUE(port.SendText("a"));
  PumpUntilReceived(1);
  EXPECT_EQ(packet_times, std::vector<std::chrono::microseconds>{30ms});
}

TEST_F(SimTransportTest, RepliesCanComeInChunksOfKBytesEachAtItsOwnPump) {
  SimTransport port(loop, {.reply_chunk_size = 3});
  OpenActive(port);
  ASSERT_TRUE(port.SendText("S"));
  const long pumps_before = loop.PumpCount();
  PumpUntilReceived(7);
  EXPECT_EQ(packets, (std::vector<std::string>{"AVR", " IS", "P"}));
  EXPECT_EQ(loop.PumpCount() - pumps_before, 3);
}

TEST_F(SimTransportTest, PacingAndProgrammingDelaysSetTheArrivalTimes) {
  SimTransport port(loop, {.line_pacing = true, .programming_delays = true});
  OpenActive(port);
  ASSERT_TRUE(port.SendText("S"));
  PumpUntilReceived(7);
  ASSERT_EQ(packets.size(), 7u);  // one byte every 86.8 us
  EXPECT_EQ(packet_times.back(), std::chrono::ceil<std::chrono::microseconds>(8 * kByteTime));
  const auto erase_sent = loop.Elapsed();
  ASSERT_TRUE(port.SendText("e"));
  PumpUntilReceived(8);
  EXPECT_EQ(packet_times.back() - erase_sent,
            std::chrono::ceil<std::chrono::microseconds>(2 * kByteTime + kChipEraseTime));
}

TEST_F(SimTransportTest, BytesWaitWhileTheReaderIsPausedAndDieWithTheSession) {
  SimTransport port(loop);
  OpenActive(port);
  port.SetReaderActive(false);
  ASSERT_TRUE(port.SendText("a"));
  loop.PostAfter(10ms, [] {});
  loop.ProcessEvents();
  loop.ProcessEvents();
  EXPECT_TRUE(packets.empty());
  port.SetReaderActive(true);
  loop.ProcessEvents();
  EXPECT_EQ(Received(), "\r");

  ASSERT_TRUE(port.SendText("V"));
  port.Close();
  port.Open();
  port.SetReaderActive(true);
  loop.PostAfter(10ms, [] {});
  loop.ProcessEvents();
  loop.ProcessEvents();
  EXPECT_EQ(Received(), "\r");  // "U2" went with the closed session
  EXPECT_EQ(port.OpenCount(), 2);
  EXPECT_EQ(port.CloseCount(), 1);
}

TEST_F(SimTransportTest, ReopeningForgetsAHalfSentCommand) {
  SimTransport port(loop);
  OpenActive(port);
  ASSERT_TRUE(port.SendText(isp::Bytes({'A', 0x01})));
  port.Close();
  port.Open();
  port.SetReaderActive(true);
  ASSERT_TRUE(port.SendText("S"));
  PumpUntilReceived(7);
  EXPECT_EQ(Received(), "AVR ISP");
}

struct OpenFailureCase {
  std::string name;
  std::string port;
  int all_opens_errno;
  int port_errno;
  int expected;
};

class SimTransportOpenFailure : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(SimTransportOpenFailure, LeavesThePortClosedWithTheReason) {
  VirtualTimeEventLoop loop;
  SimTransport port(loop);
  port.FailOpensWith(GetParam().all_opens_errno);
  port.FailOpensOf("/dev/ttyGONE", GetParam().port_errno);
  port.SetPortName(GetParam().port);
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(port.LastOpenErrorCode(), GetParam().expected);
  EXPECT_FALSE(port.LastOpenError().empty());
  EXPECT_FALSE(port.SendText("S"));
  EXPECT_EQ(port.OpenAttempts(), 1);
  EXPECT_EQ(port.OpenCount(), 0);
  EXPECT_TRUE(port.Model().ReceivedBytes().empty());

  port.FailOpensWith(0);
  port.SetPortName("/dev/ttyOK");
  EXPECT_TRUE(port.Connected());
  EXPECT_EQ(port.LastOpenErrorCode(), 0);
  EXPECT_EQ(port.LastOpenError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, SimTransportOpenFailure,
    ::testing::Values(OpenFailureCase{"Missing", "/dev/ttyGONE", 0, ENOENT, ENOENT},
                      OpenFailureCase{"Busy", "/dev/ttyGONE", 0, EBUSY, EBUSY},
                      OpenFailureCase{"EveryOpenDenied", "/dev/ttyOK", EACCES, ENOENT, EACCES},
                      OpenFailureCase{"NoName", "", 0, ENOENT, ENOENT}),
    [](const auto& info) { return info.param.name; });

TEST_F(SimTransportTest, HangUpMakesLaterWritesVanish) {
  SimTransport port(loop, {.hang_up_after_bytes = 2});
  OpenActive(port);
  EXPECT_TRUE(port.SendText("a"));
  EXPECT_FALSE(port.SendText("VS"));  // only "V" got through
  EXPECT_TRUE(port.HungUp());
  EXPECT_FALSE(port.SendText("S"));
  PumpUntilReceived(3);
  EXPECT_EQ(Received(), "\rU2");
  EXPECT_EQ(port.Model().ReceivedBytes(), "aV");
}

TEST_F(SimTransportTest, ASharedProgrammerKeepsItsMemoryAcrossTransports) {
  ProgrammerModel programmer;
  {
    SimTransport first(loop, programmer);
    OpenActive(first);
    ASSERT_TRUE(first.SendText(isp::Bytes({'D', 0x42})));
    ASSERT_TRUE(first.SendText("S"));  // its reply is still in the loop when the transport goes
  }
  SimTransport second(loop, programmer);
  OpenActive(second);
  ASSERT_TRUE(second.SendText(isp::AddressCommand(0) + "d"));
  PumpUntilReceived(2);
  EXPECT_EQ(Received(), "\r\x42");
}

// The core's transactions run unchanged against the simulated programmer.
class CommandLinkOnSim : public ::testing::Test {
 protected:
  CommandLinkOnSim() = default;
  void Connect(SimTransport& port) {
    link = std::make_unique<CommandLink>(loop, port, list);
    port.OnReadPacket = [this](const void* data, std::int32_t size, std::uint32_t errCode) {
      link->PortReadPacket(data, size, errCode);
    };
    port.SetPortName("/dev/ttySIM0");
    port.SetReaderActive(true);
  }

  VirtualTimeEventLoop loop;
  ListBox list;
  std::unique_ptr<CommandLink> link;
};

TEST_F(CommandLinkOnSim, HandshakeMatchesOnAHealthyProgrammer) {
  SimTransport port(loop, {.line_pacing = true, .programming_delays = true});
  Connect(port);
  EXPECT_TRUE(link->SendAndMatchText("S", isp::kIdentifyReply));
  EXPECT_TRUE(link->SendAndMatchHex("a", isp::kAckHex));
  EXPECT_TRUE(link->SendAndMatchHex("b", isp::kBlockSupportHex));
  EXPECT_TRUE(link->SendAndMatchText("V", isp::kVersionReply));
  EXPECT_TRUE(link->SendAndCollect("T", 0));
  EXPECT_TRUE(link->SendAndMatchHex("A", isp::kAckHex));
  EXPECT_TRUE(link->SendAndMatchHex("P", isp::kAckHex));
  EXPECT_TRUE(link->SendAndMatchHex("s", isp::kSignatureHex));
  EXPECT_TRUE(link->SendAndMatchHex(isp::WriteConfigCommand(isp::kWriteFuseLowOp, 0xE4),
                                    isp::kFuseWriteAckHex));
  EXPECT_EQ(port.Model().Chip().LowFuse(), 0xE4);
}

struct BrokenCase {
  std::string name;
  SimOptions options;
};

class CommandLinkOnBrokenSim : public CommandLinkOnSim,
                               public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(CommandLinkOnBrokenSim, MatchFailsAfterItsFiftyTicks) {
  SimTransport port(loop, GetParam().options);
  Connect(port);
  const auto start = loop.Elapsed();
  EXPECT_FALSE(link->SendAndMatchText("V", isp::kVersionReply));
  EXPECT_EQ(loop.Elapsed() - start, 50 * kTickInterval);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CommandLinkOnBrokenSim,
    ::testing::Values(BrokenCase{"OtherVersion", {.version = "U3"}},
                      BrokenCase{"Surplus", {.reply_surplus = "\r"}},
                      BrokenCase{"Unanswered", {.unanswered_commands = "V"}},
                      BrokenCase{"Silent", {.silent_after_bytes = 0}},
                      BrokenCase{"TooSlow", {.reply_latency = std::chrono::milliseconds(600)}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orovorirur::sim
