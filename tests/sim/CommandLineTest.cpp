#include "sim/server/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/model/FaultPlan.h"
#include "sim/model/ProgrammerModel.h"

namespace orovorirur::sim {
namespace {

using namespace std::chrono_literals;

std::variant<ServerConfig, EarlyExit> Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "orovorirur-sim");
  std::vector<const char*> argv;
  for (const auto& arg : args) argv.push_back(arg.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

ServerConfig Config(std::vector<std::string> args) {
  auto parsed = Parse(std::move(args));
  if (auto* config = std::get_if<ServerConfig>(&parsed)) return *config;
  ADD_FAILURE() << "the command line was refused";
  return {};
}

TEST(SimCommandLine, DefaultsAreAHealthyProgrammerWithoutTimingOrFiles) {
  const ServerConfig config = Config({});
  EXPECT_FALSE(config.link);
  EXPECT_FALSE(config.state_dir);
  EXPECT_FALSE(config.options.line_pacing);
  EXPECT_FALSE(config.options.programming_delays);
  EXPECT_EQ(config.options.version, "U2");
  EXPECT_TRUE(config.options.block_support);
  EXPECT_EQ(config.options.serial_eeprom, SerialEepromSize::k24C16);
  EXPECT_EQ(config.options.reply_chunk_size, 0u);
}

TEST(SimCommandLine, EveryOptionReachesTheConfig) {
  const ServerConfig config = Config({"--link",
                                      "/tmp/ttyISP",
                                      "--state",
                                      "/tmp/isp-state",
                                      "--realtime",
                                      "--latency-ms",
                                      "16",
                                      "--24c",
                                      "04",
                                      "--version-reply",
                                      "U3",
                                      "--no-block-support",
                                      "--unanswered",
                                      "aT",
                                      "--silent-after",
                                      "100",
                                      "--hang-up-after",
                                      "200",
                                      "--surplus",
                                      "0D,0x00",
                                      "--chunk-size",
                                      "1",
                                      "--corrupt-flash-read",
                                      "7",
                                      "--stuck-flash-cell",
                                      "0x100=0x12",
                                      "--instruction-reply",
                                      "58,00=00,0D",
                                      "--instruction-reply",
                                      "AC=",
                                      "--stuck-eeprom-cell",
                                      "0x1FF=0",
                                      "--stuck-24c-cell",
                                      "300=0"});
  EXPECT_EQ(config.link, "/tmp/ttyISP");
  EXPECT_EQ(config.state_dir, "/tmp/isp-state");
  const SimOptions& o = config.options;
  EXPECT_TRUE(o.line_pacing);
  EXPECT_TRUE(o.programming_delays);
  EXPECT_EQ(o.reply_latency, 16ms);
  EXPECT_EQ(o.serial_eeprom, SerialEepromSize::k24C04);
  EXPECT_EQ(o.version, "U3");
  EXPECT_FALSE(o.block_support);
  EXPECT_EQ(o.unanswered_commands, "aT");
  EXPECT_EQ(o.silent_after_bytes, 100u);
  EXPECT_EQ(o.hang_up_after_bytes, 200u);
  EXPECT_EQ(o.reply_surplus, std::string("\r\0", 2));
  EXPECT_EQ(o.reply_chunk_size, 1u);
  EXPECT_EQ(o.corrupt_flash_read, 7u);
  ASSERT_TRUE(o.stuck_flash_cell);
  EXPECT_EQ(o.stuck_flash_cell->byte_address, 0x100);
  EXPECT_EQ(o.stuck_flash_cell->value, 0x12);
  ASSERT_EQ(o.instruction_replies.size(), 2u);
  EXPECT_EQ(o.instruction_replies[0].prefix, std::string("\x58\0", 2));
  EXPECT_EQ(o.instruction_replies[0].reply, std::string("\0\r", 2));
  EXPECT_EQ(o.instruction_replies[1].prefix, "\xAC");
  EXPECT_EQ(o.instruction_replies[1].reply, "");
  ASSERT_TRUE(o.stuck_eeprom_cell);
  EXPECT_EQ(o.stuck_eeprom_cell->byte_address, 0x1FF);
  EXPECT_EQ(o.stuck_eeprom_cell->value, 0x00);
  ASSERT_TRUE(o.stuck_serial_eeprom_cell);
  EXPECT_EQ(o.stuck_serial_eeprom_cell->byte_address, 300);
  EXPECT_EQ(o.stuck_serial_eeprom_cell->value, 0x00);
}

TEST(SimCommandLine, ReplyFaultsSignatureSlowWritesAndSeededFaults) {
  const ServerConfig config =
      Config({"--reply-fault", "3:silence", "--reply-fault", "4:garbage:2", "--reply-fault",
              "5:split:300", "--reply-fault", "6:delay:510", "--silent-after-commands", "40",
              "--slow-writes", "12.5", "--signature", "1E,93,08", "--fault-seed", "99"});
  const SimOptions& o = config.options;
  ASSERT_EQ(o.reply_faults.size(), 4u);
  EXPECT_EQ(o.reply_faults[0].command, 3u);
  EXPECT_EQ(o.reply_faults[0].kind, ReplyFault::Kind::kSilence);
  EXPECT_EQ(o.reply_faults[1].kind, ReplyFault::Kind::kGarbage);
  EXPECT_EQ(o.reply_faults[1].count, 2u);
  EXPECT_EQ(o.reply_faults[2].kind, ReplyFault::Kind::kSplit);
  EXPECT_EQ(o.reply_faults[2].delay, 300us);
  EXPECT_EQ(o.reply_faults[3].kind, ReplyFault::Kind::kDelay);
  EXPECT_EQ(o.reply_faults[3].delay, 510ms);
  EXPECT_EQ(o.silent_after_commands, 40u);
  EXPECT_EQ(o.programming_time_factor, 12.5);
  EXPECT_EQ(o.signature, (std::array<std::uint8_t, 3>{0x1E, 0x93, 0x08}));
  EXPECT_EQ(o.fault_seed, 99u);

  const ServerConfig drawn = Config({"--random-faults", "17:60"});
  EXPECT_EQ(drawn.drawn_faults, DrawFaults(17, 60).description);
  EXPECT_FALSE(drawn.drawn_faults.empty());
  EXPECT_EQ(Config({"--random-faults", "0x11:60"}).drawn_faults, drawn.drawn_faults);
}

TEST(SimCommandLine, PacingAndDelaysCanBeChosenApart) {
  EXPECT_TRUE(Config({"--line-pacing"}).options.line_pacing);
  EXPECT_FALSE(Config({"--line-pacing"}).options.programming_delays);
  EXPECT_TRUE(Config({"--programming-delays"}).options.programming_delays);
  EXPECT_EQ(Config({"--stuck-flash-cell", "12"}).options.stuck_flash_cell->value, 0xFF);
}

TEST(SimCommandLine, SlowWritesAloneMakeAWriteSlow) {
  // An EEPROM byte takes ten times its 9 ms without --programming-delays.
  ProgrammerModel slow(Config({"--slow-writes", "10"}).options);
  EXPECT_EQ(slow.Receive(std::string("D\x42", 2), SimTime{0}).front().due, SimTime{90ms});
}

class RefusedCommandLine : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(RefusedCommandLine, EndsWithAnErrorStatus) {
  const auto parsed = Parse(GetParam());
  ASSERT_TRUE(std::holds_alternative<EarlyExit>(parsed));
  EXPECT_NE(std::get<EarlyExit>(parsed).status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedCommandLine,
    ::testing::Values(std::vector<std::string>{"--24c", "32"},
                      std::vector<std::string>{"--surplus", "0x100"},
                      std::vector<std::string>{"--surplus", "zz"},
                      std::vector<std::string>{"--stuck-flash-cell", "0x10000"},
                      std::vector<std::string>{"--stuck-flash-cell", "1=x"},
                      std::vector<std::string>{"--stuck-eeprom-cell", "x"},
                      std::vector<std::string>{"--stuck-24c-cell", "1=0x100"},
                      std::vector<std::string>{"--silent-after", "many"},
                      std::vector<std::string>{"--latency-ms", "-1"},
                      std::vector<std::string>{"--instruction-reply", "58"},
                      std::vector<std::string>{"--instruction-reply", "=0D"},
                      std::vector<std::string>{"--instruction-reply", "2E,58,00,00,00=0D"},
                      std::vector<std::string>{"--reply-fault", "3"},
                      std::vector<std::string>{"--reply-fault", "3:loud"},
                      std::vector<std::string>{"--reply-fault", "x:silence"},
                      std::vector<std::string>{"--reply-fault", "3:delay"},
                      std::vector<std::string>{"--signature", "1E,93"},
                      std::vector<std::string>{"--slow-writes", "0.5"},
                      std::vector<std::string>{"--random-faults", "seed"},
                      // A sign is not part of a count: "-1" must not wrap to a huge number.
                      std::vector<std::string>{"--reply-fault", "-1:silence"},
                      std::vector<std::string>{"--reply-fault", "3:garbage:-2"},
                      std::vector<std::string>{"--reply-fault", "3:split:+300"},
                      std::vector<std::string>{"--stuck-flash-cell", "-0"},
                      std::vector<std::string>{"--stuck-eeprom-cell", "1=-0"},
                      std::vector<std::string>{"--random-faults=-5"},
                      std::vector<std::string>{"--random-faults", "17:-60"},
                      std::vector<std::string>{"--random-faults", "17: 60"},
                      std::vector<std::string>{"--unknown"}));

TEST(SimCommandLine, HelpEndsAtOnceWithSuccess) {
  const auto parsed = Parse({"--help"});
  ASSERT_TRUE(std::holds_alternative<EarlyExit>(parsed));
  EXPECT_EQ(std::get<EarlyExit>(parsed).status, 0);
}

}  // namespace
}  // namespace orovorirur::sim
