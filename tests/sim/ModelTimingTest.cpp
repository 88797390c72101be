#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/Commands.h"
#include "sim/model/ProgrammerModel.h"

namespace orovorirur::sim {
namespace {

using namespace std::chrono_literals;
using isp::Bytes;

std::vector<SimTime> DueTimes(const std::vector<TimedByte>& bytes) {
  std::vector<SimTime> times;
  for (const auto& byte : bytes) times.push_back(byte.due);
  return times;
}

TEST(ModelTiming, WithoutPacingRepliesAreDueWhenTheCommandIsComplete) {
  ProgrammerModel model;
  const auto reply = model.Receive("Se", 5ms);
  ASSERT_EQ(reply.size(), 8u);
  for (const auto& byte : reply) EXPECT_EQ(byte.due, 5ms);
}

TEST(ModelTiming, PacedBytesTakeOneByteTimeEachWayAndOneAfterTheOther) {
  ProgrammerModel model({.line_pacing = true});
  const auto reply = model.Receive("S", 1ms);
  ASSERT_EQ(reply.size(), 7u);
  for (std::size_t i = 0; i < reply.size(); ++i) {
    EXPECT_EQ(reply[i].due, 1ms + static_cast<SimTime::rep>(i + 2) * kByteTime);
  }
  // A command of three bytes counts from its last byte; the earlier reply still occupies the
  // line back to the host.
  const auto ack = model.Receive(isp::AddressCommand(0x100), 1ms);
  ASSERT_EQ(ack.size(), 1u);
  EXPECT_EQ(ack[0].due, 1ms + 9 * kByteTime);
  const auto late = model.Receive("a", 10ms);
  EXPECT_EQ(DueTimes(late), std::vector<SimTime>{10ms + 2 * kByteTime});
}

struct BusyCase {
  std::string name;
  std::string command;
  SimTime busy;
};

class ProgrammingDelays : public ::testing::TestWithParam<BusyCase> {};

TEST_P(ProgrammingDelays, HoldTheReplyForTheDatasheetTime) {
  ProgrammerModel model({.programming_delays = true});
  const auto reply = model.Receive(GetParam().command, 2ms);
  ASSERT_FALSE(reply.empty());
  EXPECT_EQ(reply.back().due, 2ms + GetParam().busy);
  // The next command waits for the programmer to be done.
  EXPECT_EQ(DueTimes(model.Receive("a", 2ms)), std::vector<SimTime>{2ms + GetParam().busy});
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ProgrammingDelays,
    ::testing::Values(
        BusyCase{"PageWrite", isp::PageWriteCommand(0, 0), 4500us},
        BusyCase{"PageWriteM", "m", 4500us}, BusyCase{"EepromByte", Bytes({'D', 0x00}), 9ms},
        BusyCase{"EepromBlock", "B" + Bytes({0, 3}) + "E" + Bytes({1, 2, 3}), 27ms},
        BusyCase{"FlashBlockOfTwoPages", "B" + Bytes({0, 128}) + "F" + std::string(128, '\x11'),
                 9ms},
        BusyCase{"ChipErase", "e", 9ms},
        BusyCase{"FuseWrite", isp::WriteConfigCommand(isp::kWriteFuseLowOp, 0xE1), 4500us},
        BusyCase{"LockWrite", isp::WriteConfigCommand(isp::kWriteLockOp, 0xFF), 4500us},
        BusyCase{"SerialEepromByte", Bytes({'i', 0x00}), 5ms}, BusyCase{"Read", "R", 0ms}),
    [](const auto& info) { return info.param.name; });

TEST(ModelTiming, ReplyLatencyDelaysEveryReplyByte) {
  ProgrammerModel model({.reply_latency = 30ms});
  EXPECT_EQ(DueTimes(model.Receive("a", 1ms)), std::vector<SimTime>{31ms});
}

TEST(ModelTiming, PacingAndDelaysAddUp) {
  ProgrammerModel model({.line_pacing = true, .programming_delays = true});
  EXPECT_EQ(DueTimes(model.Receive(Bytes({'D', 0x00}), 0ms)),
            std::vector<SimTime>{2 * kByteTime + 9ms + kByteTime});
}

}  // namespace
}  // namespace orovorirur::sim
