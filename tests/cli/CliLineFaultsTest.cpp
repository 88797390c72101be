// Faults on the line through the real serial port: a programmer that goes away in the middle of
// each kind of command, and two programs that want the same port.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli/CliSimFixture.h"

namespace orovorirur::cli {
namespace {

using sim::testing::SimProcess;
using namespace testing;

struct HangUpCase {
  const char* name;
  std::vector<std::string> args;  // {hex} and {eep} stand for the fixture's files
  std::size_t bytes;              // the programmer goes away after this many
};
void PrintTo(const HangUpCase& c, std::ostream* os) {
  *os << c.name;
}

class HangUp : public ::testing::TestWithParam<HangUpCase> {};

// The device goes away mid-command: the command ends within its time-outs with the device
// named, the port closed, and no busy loop while it waits.
TEST_P(HangUp, EndsSayingTheDeviceWentAway) {
  if (!HaveAvrFixtures()) GTEST_SKIP() << "no AVR fixtures (avr-gcc?)";
  const HangUpCase& c = GetParam();
  SimProcess sim({"--hang-up-after", std::to_string(c.bytes)});
  ASSERT_FALSE(sim.DevicePath().empty());
  std::vector<std::string> args = {"--port", sim.DevicePath(), "--yes"};
  for (const std::string& arg : c.args) args.push_back(ExpandFixtures(arg));
  const auto started = std::chrono::steady_clock::now();
  const CliRun run = RunCli(args, std::chrono::seconds(60));
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(run.status, 4) << Describe(run);
  EXPECT_NE(run.err.find("the device went away"), std::string::npos) << Describe(run);
  EXPECT_LT(took.count(), 15.0) << Describe(run);
  // Waiting for the time-outs costs next to nothing.
  EXPECT_LT(run.cpu_seconds, 0.25 * took.count() + 0.1) << run.cpu_seconds << " s of CPU";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HangUp,
    ::testing::Values(HangUpCase{"Info", {"info"}, 10}, HangUpCase{"ReadFlash", {"read-flash"}, 40},
                      HangUpCase{"WriteFlash", {"write-flash", "{hex}"}, 60},
                      HangUpCase{"VerifyFlash", {"verify-flash", "{hex}"}, 12},
                      HangUpCase{"Erase", {"erase"}, 7},
                      HangUpCase{"ReadEeprom", {"read-eeprom"}, 60},
                      HangUpCase{"WriteEeprom", {"write-eeprom", "{eep}"}, 30},
                      HangUpCase{"ReadFuses", {"read-fuses"}, 16},
                      HangUpCase{"WriteFuses", {"write-fuses", "--low", "0xE1"}, 40},
                      HangUpCase{"ReadAll", {"read-all"}, 60},
                      HangUpCase{"WriteAll", {"write-all", "{hex}", "{eep}"}, 100},
                      HangUpCase{"Scope", {"scope", "--count", "1000"}, 40},
                      HangUpCase{"SerialEepromRead", {"--chip", "24C02", "read"}, 60},
                      HangUpCase{"SerialEepromWrite", {"--chip", "24C04", "write", "{hex}"}, 60}),
    [](const auto& info) { return std::string(info.param.name); });

// A second program, on the command line or in the window (the same port code), is refused with
// the port's reason while the first writes; the first finishes unharmed.
class TwoPrograms : public CliSimTest {};

TEST_F(TwoPrograms, TheSecondIsRefusedAndTheFirstFinishes) {
  if (!HaveAvrFixtures()) GTEST_SKIP() << "no AVR fixtures (avr-gcc?)";
  // A paced line, the datasheet's programming times and 2 ms more before each reply (far inside
  // every time-out): the write goes on for seconds after its handshake, ample for the second
  // program to start and be turned away.
  StartSim({"--realtime", "--no-block-support", "--latency-ms", "2"});
  const std::string device = sim_->DevicePath();
  auto first = StartCli({"--port", device, "write-flash", ExpandFixtures("{hex}")});
  // It logs "P_ok" once the programmer is in programming mode: it has the port.
  ASSERT_TRUE(first.WaitForOutput("P_ok", std::chrono::seconds(20))) << first.Out();
  const CliRun second = RunCli({"--port", device, "info"});
  const CliRun first_run = first.Finish(std::chrono::seconds(60));
  EXPECT_EQ(second.status, 3) << Describe(second);
  EXPECT_NE(second.err.find("another program holds the port"), std::string::npos)
      << Describe(second);
  EXPECT_EQ(first_run.status, 0) << Describe(first_run);
  EXPECT_EQ(StopSimAndRead("flash.bin"), FixtureFlash());
}

}  // namespace
}  // namespace orovorirur::cli
