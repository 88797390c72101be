#include <gtest/gtest.h>

#include <string>

#include "protocol/Commands.h"
#include "sim/model/FaultPlan.h"
#include "sim/model/ProgrammerModel.h"

namespace orovorirur::sim {
namespace {

using isp::AddressCommand;
using isp::Bytes;

struct FaultCase {
  std::string name;
  SimOptions options;
  std::string sent;
  std::string reply;
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, ChangeWhatTheHostGetsBack) {
  ProgrammerModel model(GetParam().options);
  EXPECT_EQ(model.Exchange(GetParam().sent), GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(
    Options, Faults,
    ::testing::Values(
        FaultCase{"UnansweredLetter", {.unanswered_commands = "a"}, "SaV", "AVR ISPU2"},
        FaultCase{"UnansweredLettersStillRun",
                  {.unanswered_commands = "A"},
                  AddressCommand(5) + Bytes({'D', 0x42}) + AddressCommand(5) + "d",
                  "\r\x42"},
        FaultCase{"SilentAfterBytes", {.silent_after_bytes = 2}, "SaVS", "AVR ISP\r"},
        FaultCase{"SilentMidCommand",
                  {.silent_after_bytes = 2},
                  "SA" + Bytes({0x00, 0x00}) + "S",
                  "AVR ISP"},
        FaultCase{
            "Surplus", {.reply_surplus = Bytes({0x00})}, "aV", Bytes({'\r', 0x00, 'U', '2', 0x00})},
        FaultCase{"OtherVersion", {.version = "U3"}, "V", "U3"},
        FaultCase{"NoBlockSupport", {.block_support = false}, "b", "N"},
        FaultCase{"NoBlockCommands", {.block_support = false}, "g", "?"},
        FaultCase{"CorruptFlashRead",
                  {.corrupt_flash_read = 2},
                  "RRR",
                  Bytes({0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF})},
        FaultCase{"CorruptFlashBlockRead",
                  {.corrupt_flash_read = 1},
                  "g" + Bytes({0x00, 0x03}) + "F",
                  Bytes({0xFF, 0x00, 0xFF})},
        FaultCase{"CorruptFlashInstructionRead",
                  {.corrupt_flash_read = 0},
                  Bytes({'.', 0x20, 0, 0, 0, 'd'}),
                  Bytes({0x00, '\r', 0xFF})},
        FaultCase{"InstructionReplyReplacesTheAnswerOfMatchingInstructionsOnly",
                  {.instruction_replies = {{Bytes({0x58, 0x00}), Bytes({0x00, '\r'})}}},
                  Bytes({'.', 0x58, 0x00, 0, 0, '.', 0x58, 0x08, 0, 0}),
                  Bytes({0x00, '\r', 0xD9, '\r'})},
        FaultCase{"InstructionReplyEmptyLeavesItUnansweredButCarriedOut",
                  {.instruction_replies = {{Bytes({0xAC}), ""}}},
                  Bytes({'.', 0xAC, 0xA0, 0, 0x3F, '.', 0x50, 0, 0, 0}),
                  Bytes({0x3F, '\r'})},
        FaultCase{"StuckCell",
                  {.stuck_flash_cell = StuckCell{.byte_address = 1, .value = 0x5A}},
                  "R",
                  Bytes({0x5A, 0xFF})},
        // Written as 0x00, still read as 0x5A, by byte and by block; its neighbours are not.
        FaultCase{"StuckEepromCell",
                  {.stuck_eeprom_cell = StuckCell{.byte_address = 0x201, .value = 0x5A}},
                  Bytes({'D', 0x00, 'D', 0x00, 'A', 0x00, 0x00, 'd', 'd', 'A', 0x00, 0x00, 'g',
                         0x00, 0x02, 'E'}),
                  Bytes({'\r', '\r', '\r', 0x00, 0x5A, '\r', 0x00, 0x5A})},
        // Written 0x11, read back stuck; its neighbour and the same cell one chip further on
        // (the address wraps) behave as the cell and its neighbour.
        FaultCase{"StuckSerialEepromCell",
                  {.serial_eeprom = SerialEepromSize::k24C02,
                   .stuck_serial_eeprom_cell = StuckCell{.byte_address = 300, .value = 0x00}},
                  AddressCommand(44) + Bytes({'i', 0x11, 'i', 0x22}) + AddressCommand(44) + "II" +
                      AddressCommand(300) + "I",
                  Bytes({'\r', '\r', '\r', '\r', '\r', 0x00, '\r', 0x22, '\r', '\r', 0x00})}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    ReplyFaults, Faults,
    ::testing::Values(
        FaultCase{"SilentAfterCommands", {.silent_after_commands = 2}, "aaVa", "\r\r"},
        FaultCase{"SilenceOfOneCommand",
                  {.reply_faults = {{.command = 1, .kind = ReplyFault::Kind::kSilence}}},
                  "aVa",
                  "\r\r"},
        FaultCase{"WrongSignature",
                  {.signature = std::array<std::uint8_t, 3>{0x1E, 0x93, 0x08}},
                  "s",
                  Bytes({0x08, 0x93, 0x1E})}),
    [](const auto& info) { return info.param.name; });

// Garbage, noise and surplus change the bytes the way their names say, the same way for the same
// seed.
TEST(ModelFaults, DrawnBytesReplaceOrSurroundTheReplyAndFollowTheSeed) {
  const auto reply_to_v = [](ReplyFault::Kind kind, std::uint64_t seed) {
    ProgrammerModel model(
        {.reply_faults = {{.command = 0, .kind = kind, .count = 3}}, .fault_seed = seed});
    return model.Exchange("V");
  };
  const std::string garbage = reply_to_v(ReplyFault::Kind::kGarbage, 7);
  EXPECT_EQ(garbage.size(), 3u);
  EXPECT_EQ(garbage, reply_to_v(ReplyFault::Kind::kGarbage, 7));
  EXPECT_NE(garbage, reply_to_v(ReplyFault::Kind::kGarbage, 8));
  const std::string noise = reply_to_v(ReplyFault::Kind::kNoise, 7);
  EXPECT_EQ(noise, garbage + "U2");
  EXPECT_EQ(reply_to_v(ReplyFault::Kind::kSurplus, 7), "U2" + garbage);
}

TEST(ModelFaults, SplitAndLateRepliesComeWhenTheySay) {
  using namespace std::chrono_literals;
  ProgrammerModel split({.reply_faults = {{.command = 0,
                                           .kind = ReplyFault::Kind::kSplit,
                                           .delay = std::chrono::microseconds(2000)}}});
  const auto bytes = split.Receive("V", SimTime{0});
  ASSERT_EQ(bytes.size(), 2u);
  EXPECT_EQ(bytes[0].due, SimTime{0});
  EXPECT_EQ(bytes[1].due, SimTime{2ms});

  ProgrammerModel late({.reply_faults = {{.command = 1,
                                          .kind = ReplyFault::Kind::kDelay,
                                          .delay = std::chrono::microseconds(510000)}}});
  EXPECT_EQ(late.Receive("a", SimTime{0}).front().due, SimTime{0});
  EXPECT_EQ(late.Receive("a", SimTime{1ms}).front().due, SimTime{511ms});
}

TEST(ModelFaults, SlowWritesKeepTheProgrammerBusyLonger) {
  using namespace std::chrono_literals;
  ProgrammerModel normal({.programming_delays = true});
  ProgrammerModel slow({.programming_delays = true, .programming_time_factor = 10.0});
  EXPECT_EQ(normal.Receive(Bytes({'D', 0x42}), SimTime{0}).front().due, SimTime{9ms});
  EXPECT_EQ(slow.Receive(Bytes({'D', 0x42}), SimTime{0}).front().due, SimTime{90ms});
}

TEST(ModelFaults, SlowWritesAloneKeepTheProgrammerBusy) {
  using namespace std::chrono_literals;
  ProgrammerModel slow({.programming_time_factor = 10.0});
  EXPECT_EQ(slow.Receive(Bytes({'D', 0x42}), SimTime{0}).front().due, SimTime{90ms});
  // The next command waits until the slow write is done.
  EXPECT_EQ(slow.Receive("a", SimTime{1ms}).front().due, SimTime{90ms});
}

TEST(ModelFaults, DrawnFaultsFollowTheirSeed) {
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    const DrawnFaults a = DrawFaults(seed, 100);
    const DrawnFaults b = DrawFaults(seed, 100);
    ASSERT_FALSE(a.description.empty()) << seed;
    EXPECT_EQ(a.description, b.description) << seed;
    // The same seed gives the same replies.
    ProgrammerModel first(a.options), second(b.options);
    EXPECT_EQ(first.Exchange("SabVTAPs"), second.Exchange("SabVTAPs")) << seed;
  }
  EXPECT_NE(DrawFaults(1, 100).description + DrawFaults(2, 100).description +
                DrawFaults(3, 100).description,
            DrawFaults(1, 100).description + DrawFaults(1, 100).description +
                DrawFaults(1, 100).description);
}

TEST(ModelFaults, AStuckCellIgnoresProgrammingAndErasing) {
  ProgrammerModel model({.stuck_flash_cell = StuckCell{.byte_address = 2, .value = 0xFF}});
  model.Exchange(Bytes({'c', 0x00, 'C', 0x00, 'c', 0x00, 'C', 0x00, 'm'}));
  EXPECT_EQ(model.Exchange(AddressCommand(0) + "g" + Bytes({0x00, 0x04}) + "F"),
            "\r" + Bytes({0x00, 0x00, 0xFF, 0x00}));
  model.Chip().Flash()[4] = 0x00;
  model.Exchange("e");
  model.Chip().SetStuckCell(4, 0x00);
  EXPECT_EQ(model.Exchange(AddressCommand(2) + "R"), "\r" + Bytes({0xFF, 0x00}));
}

TEST(ModelFaults, HangUpLetsTheFirstBytesThroughAndNothingAfter) {
  ProgrammerModel model({.hang_up_after_bytes = 3});
  EXPECT_FALSE(model.HungUp());
  EXPECT_EQ(model.Exchange("SaVS"), "AVR ISP\rU2");
  EXPECT_TRUE(model.HungUp());
  EXPECT_EQ(model.Exchange("S"), "");
  EXPECT_EQ(model.ReceivedBytes(), "SaV");  // later bytes never reached it
}

TEST(ModelFaults, SilenceStillRecordsWhatTheHostSent) {
  ProgrammerModel model({.silent_after_bytes = 1});
  EXPECT_EQ(model.Exchange("SS"), "AVR ISP");
  EXPECT_EQ(model.ReceivedBytes(), "SS");
  EXPECT_EQ(model.ReceivedCommands(), std::vector<std::string>{"S"});
}

TEST(ModelFaults, InstancesKeepTheirOwnFaults) {
  ProgrammerModel healthy;
  ProgrammerModel surplus({.reply_surplus = "!"});
  ProgrammerModel mute({.unanswered_commands = "S"});
  EXPECT_EQ(healthy.Exchange("S"), "AVR ISP");
  EXPECT_EQ(surplus.Exchange("S"), "AVR ISP!");
  EXPECT_EQ(mute.Exchange("S"), "");
}

}  // namespace
}  // namespace orovorirur::sim
