// orovorirur-cli as a user runs it: the real program against orovorirur-sim on a
// pseudo-terminal, programming the avr-gcc-built fixture and reading it back, and the exit status
// and words for each way an operation can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliSimFixture.h"
#include "sim/model/ScopeWave.h"
#include "support/IntelHex.h"

namespace orovorirur::cli {
namespace {

namespace fs = std::filesystem;
using namespace testing;

std::string ErasedFlash() {
  return std::string(kFlashSize, '\xFF');
}

::testing::AssertionResult SameFlash(const std::string& actual, const std::string& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << actual.size() << " bytes, not " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    char text[64];
    std::snprintf(text, sizeof text, "first difference at 0x%04zX: %02X, not %02X", i,
                  static_cast<unsigned char>(actual[i]), static_cast<unsigned char>(expected[i]));
    return ::testing::AssertionFailure() << text;
  }
  return ::testing::AssertionSuccess();
}

class CliAgainstSim : public CliSimTest {
 protected:
  void SetUp() override {
    if (!HaveAvrFixtures()) GTEST_SKIP() << "no AVR fixtures (avr-gcc?)";
    WriteFile(dir_ / "notes.txt", "Not a hex file.\n");
    // The program placed past the end of the flash.
    const std::string program = FileContents(kAvrFixtures / "blinker.flash.bin");
    WriteFile(dir_ / "high.hex",
              ::orovorirur::testing::IntelHex(
                  std::vector<std::uint8_t>(program.begin(), program.end()), 0x2000));
    // The first 30 lines of the program, as a copy cut short would leave it.
    const std::string hex = FileContents(kAvrFixtures / "blinker.hex");
    std::size_t cut = 0;
    for (int line = 0; line < 30; ++line) cut = hex.find('\n', cut) + 1;
    WriteFile(dir_ / "truncated.hex", hex.substr(0, cut));
    // A full flash of a pattern: long enough on the word path to be stopped midway.
    std::vector<std::uint8_t> pattern(kFlashSize);
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i * 7);
    WriteFile(dir_ / "full.hex", ::orovorirur::testing::IntelHex(pattern, 0));
    full_flash_.assign(pattern.begin(), pattern.end());
  }

  std::string full_flash_;  // what full.hex holds
};

// ---- Round trip: write the fixture, read it back into a file or as a listing.

struct RoundTripCase {
  const char* name;
  std::vector<std::string> sim_args;
  std::string output;  // empty: the listing on stdout
};
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.name;
}

class RoundTrip : public CliAgainstSim, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, WritesTheFixtureAndReadsItBackAtItsAddresses) {
  const RoundTripCase& c = GetParam();
  StartSim(c.sim_args);
  const CliRun write = Cli({"write-flash", "{hex}"});
  ASSERT_EQ(write.status, 0) << Describe(write);
  EXPECT_NE(write.out.find("Avr isp_ok\nAck_ok\n"), std::string::npos) << "log lines on stdout";

  std::vector<std::string> read_args{"read-flash"};
  if (!c.output.empty()) read_args.insert(read_args.end(), {"-o", "{dir}/" + c.output});
  const CliRun read = Cli(read_args);
  ASSERT_EQ(read.status, 0) << Describe(read);
  std::string read_back;
  if (c.output.empty()) {
    read_back = ListingToFlash(read.out);
  } else if (fs::path(c.output).extension() == ".hex") {
    read_back = HexToFlash(FileContents(dir_ / c.output));
  } else {
    read_back = FileContents(dir_ / c.output);
  }
  EXPECT_TRUE(SameFlash(read_back, FixtureFlash())) << "read back";
  EXPECT_TRUE(SameFlash(StopSimAndRead("flash.bin"), FixtureFlash())) << "the simulated chip";
}

INSTANTIATE_TEST_SUITE_P(
    Cli, RoundTrip,
    ::testing::Values(RoundTripCase{"IntelHexFile", {}, "flash.hex"},
                      RoundTripCase{"RawFile", {}, "flash.bin"}, RoundTripCase{"Listing", {}, ""},
                      RoundTripCase{"WordByWordRawFile", {"--no-block-support"}, "flash.bin"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A chip that already holds the fixture: questions, verify, and what is left on it.

enum class Flash { kProgram, kErased };

struct ProgrammedChipCase {
  const char* name;
  std::vector<std::string> sim_args;
  std::vector<std::string> args;
  int status;
  std::string stderr_has;
  Flash flash_after;
  bool output_replaced;  // {dir}/old.bin (holding "old") now holds the flash
};
void PrintTo(const ProgrammedChipCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgrammedChip : public CliAgainstSim,
                       public ::testing::WithParamInterface<ProgrammedChipCase> {};

TEST_P(ProgrammedChip, AnswersAndLeavesTheChipAsExpected) {
  const ProgrammedChipCase& c = GetParam();
  WriteFile(dir_ / "state" / "flash.bin", FixtureFlash());
  WriteFile(dir_ / "old.bin", "old");
  StartSim(c.sim_args);
  const CliRun run = Cli(c.args);
  EXPECT_EQ(run.status, c.status) << Describe(run);
  EXPECT_NE(run.err.find(c.stderr_has), std::string::npos) << Describe(run);
  EXPECT_EQ(FileContents(dir_ / "old.bin"), c.output_replaced ? FixtureFlash() : "old");
  EXPECT_TRUE(SameFlash(StopSimAndRead("flash.bin"),
                        c.flash_after == Flash::kProgram ? FixtureFlash() : ErasedFlash()));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ProgrammedChip,
    ::testing::Values(
        ProgrammedChipCase{"EraseRefusedByDefault",
                           {},
                           {"erase"},
                           7,
                           "Are You Sure Erasing ?\n[Yes/No] No\n",
                           Flash::kProgram,
                           false},
        ProgrammedChipCase{"EraseWithYes",
                           {},
                           {"--yes", "erase"},
                           0,
                           "Are You Sure Erasing ?\n[Yes/No] Yes\n",
                           Flash::kErased,
                           false},
        ProgrammedChipCase{"InteractiveNeverWaitsOnAPipe",
                           {},
                           {"erase", "--interactive"},
                           7,
                           "questions are answered No",
                           Flash::kProgram,
                           false},
        ProgrammedChipCase{
            "VerifyMatches", {}, {"verify-flash", "{hex}"}, 0, "", Flash::kProgram, false},
        ProgrammedChipCase{"VerifyCorruptedRead",
                           {"--corrupt-flash-read", "100"},
                           {"verify-flash", "{hex}"},
                           5,
                           "[Abort/Retry] Abort\nAvr Zovi Flash Verify Error\n",
                           Flash::kProgram,
                           false},
        ProgrammedChipCase{"OverwriteRefusedByDefault",
                           {},
                           {"read-flash", "-o", "{dir}/old.bin"},
                           7,
                           "old.bin exists and would not be replaced (--yes answers Yes)\n",
                           Flash::kProgram,
                           false},
        ProgrammedChipCase{"OverwriteWithYes",
                           {},
                           {"-y", "read-flash", "-o", "{dir}/old.bin"},
                           0,
                           "[Yes/No] Yes\n",
                           Flash::kProgram,
                           true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Failures: exit status and the program's own words on stderr.

class Failure : public CliAgainstSim, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failure, EndsWithItsExitStatusAndSaysWhy) {
  RunFailure(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Failure,
    ::testing::Values(
        FailureCase{
            "PortMissing",
            {},
            {"--port", "{dir}/no-such-tty", "info"},
            3,
            {"Port not Opened\n", "{dir}/no-such-tty: No such file or directory (no such device"}},
        FailureCase{"ProgrammerSilent",
                    {"--silent-after", "0"},
                    {"info"},
                    4,
                    {"ZELMAR ISP Programmer:\nDo Not Response !!\n"}},
        FailureCase{"SignatureUnanswered", {"--unanswered", "s"}, {"info"}, 4, {"Avr Isp Error\n"}},
        FailureCase{"StuckCellFailsTheWritesVerify",
                    {"--stuck-flash-cell", "0x10"},
                    {"write-flash", "{hex}"},
                    5,
                    {"Writen Adress:  0010: 47\n  Read Adress:  0010: FF\n[Abort/Retry] Abort\n",
                     "Avr Zovi Flash Verify Error\n"}},
        FailureCase{"CorruptedReadFailsTheWordByWordVerify",
                    {"--no-block-support", "--corrupt-flash-read", "5"},
                    {"write-flash", "{hex}"},
                    5,
                    {"[Abort/Retry/Ignore] Abort\n", "Avr Zovi Verify Flash Error\n"}},
        FailureCase{"NotIntelHex",
                    {},
                    {"write-flash", "{dir}/notes.txt"},
                    6,
                    {"\"{dir}/notes.txt\" is not a valid Intel HEX file: line 1: not an Intel "
                     "HEX record"}},
        FailureCase{"TruncatedHexNeverReachesTheChip",
                    {},
                    {"write-flash", "{dir}/truncated.hex"},
                    6,
                    {"no end-of-file record: the file may be truncated"}},
        FailureCase{"SilenceDuringTheVerifyIsNoMismatch",
                    {"--unanswered", "g"},
                    {"verify-flash", "{hex}"},
                    4,
                    {"Avr Zovi Flash Verify Error\n",
                     "verify failed at 0x0000: the programmer did not answer"}},
        FailureCase{"FileMissing",
                    {},
                    {"verify-flash", "{dir}/missing.hex"},
                    6,
                    {"Cannot open file \"{dir}/missing.hex\""}},
        FailureCase{"ImageLargerThanTheFlash",
                    {},
                    {"write-flash", "{dir}/high.hex"},
                    6,
                    {"Bufer Empty Open \"hex.\" File\n", "lies past the 8 KB flash"}},
        FailureCase{"VerifyOfAnImageLargerThanTheFlash",
                    {},
                    {"verify-flash", "{dir}/high.hex"},
                    6,
                    {"Bufer Empty Open \"hex.\" File\n", "lies past the 8 KB flash"}},
        FailureCase{"OutputNotWritable",
                    {},
                    {"read-flash", "-o", "{dir}/no-such-folder/flash.bin"},
                    6,
                    {"cannot save to {dir}/no-such-folder/flash.bin: no folder"}},
        FailureCase{"NoCommand", {}, {}, 2, {"A subcommand is required"}},
        FailureCase{"UnknownChip", {}, {"--chip", "ATtiny13", "info"}, 2, {"ATtiny13"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliAgainstSim, InfoPrintsTheDevicePanelAfterTheLog) {
  StartSim({});
  const CliRun run = Cli({"info"});
  ASSERT_EQ(run.status, 0) << Describe(run);
  const auto log = run.out.find("Signature_ok\n");
  const auto signature = run.out.find("\nSIGN\t 07 93 1E\n");
  ASSERT_NE(log, std::string::npos) << Describe(run);
  ASSERT_NE(signature, std::string::npos) << Describe(run);
  EXPECT_LT(log, signature);
  EXPECT_NE(run.out.find("\nSWID\tAVR ISP\n"), std::string::npos) << Describe(run);
  EXPECT_NE(run.out.find("\nCAL.B\t0x"), std::string::npos) << Describe(run);
  EXPECT_EQ(run.err.rfind("identified the programmer and the ATmega8 in ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_F(CliAgainstSim, ASuccessfulWriteEndsWithOneSummaryLineAndTheLogStaysOnStdout) {
  StartSim({});
  const CliRun run = Cli({"write-flash", "{hex}"});
  ASSERT_EQ(run.status, 0) << Describe(run);
  const auto bytes = FileContents(kAvrFixtures / "blinker.flash.bin").size();
  EXPECT_EQ(run.err.rfind("wrote and verified " + std::to_string(bytes) + " bytes of flash in ", 0),
            0u)
      << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.out.find("Live_ok\n"), std::string::npos);
}

TEST_F(CliAgainstSim, APortErrorIsPrintedOnceOnStderrOnly) {
  const CliRun run = Cli({"--port", "{dir}/no-such-tty", "erase", "--yes"});
  EXPECT_EQ(run.status, 3) << Describe(run);
  EXPECT_EQ(run.out, "");
  const std::string reason = Expand("{dir}/no-such-tty: No such file or directory");
  const auto first = run.err.find(reason);
  ASSERT_NE(first, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(reason, first + 1), std::string::npos) << run.err;
}

// avr-objcopy writes extended and start address records for a program linked high.
TEST_F(CliAgainstSim, ABootLoaderLinkedHighIsWrittenAtItsAddress) {
  StartSim({});
  const CliRun run = Cli({"write-flash", (kAvrFixtures / "bootloader.hex").string()});
  ASSERT_EQ(run.status, 0) << Describe(run);
  const std::string boot = FileContents(kAvrFixtures / "bootloader.flash.bin");
  std::string expected = ErasedFlash();
  expected.replace(0x1800, boot.size(), boot);
  EXPECT_TRUE(SameFlash(StopSimAndRead("flash.bin"), expected));
}

// Ctrl+C: the write stops at its next transaction, the programmer leaves programming mode, the
// port closes, and the last line says how far the chip was written.
TEST_F(CliAgainstSim, CtrlCStopsTheWriteCleanlyAndSaysWhatTheChipHolds) {
  StartSim({"--realtime", "--no-block-support"});
  auto cli = StartCli({"--port", sim_->DevicePath(), "write-flash", Expand("{dir}/full.hex")});
  // Programming mode entered; half a second later the word-by-word write (about 25 s for the
  // whole flash) has written some of it, and has far to go.
  ASSERT_TRUE(cli.WaitForOutput("P_ok\n", std::chrono::seconds(30))) << cli.Out();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ::kill(cli.Pid(), SIGINT);
  const CliRun run = cli.Finish(std::chrono::seconds(60));
  EXPECT_EQ(run.status, 130) << Describe(run);
  EXPECT_NE(run.out.find("Live_ok\n"), std::string::npos) << "programming mode left";
  const auto stopped = run.err.find("write stopped at 0x");
  ASSERT_NE(stopped, std::string::npos) << Describe(run);
  const std::string held = "; the chip is erased and written up to 0x";
  const auto written = run.err.find(held, stopped);
  ASSERT_NE(written, std::string::npos) << Describe(run);
  const std::size_t last = std::stoul(run.err.substr(written + held.size()), nullptr, 16);
  EXPECT_LT(last, full_flash_.size() - 1) << "the write ran to its end";
  // The port is free again at once.
  EXPECT_EQ(Cli({"info"}).status, 0);
  std::string expected = ErasedFlash();
  expected.replace(0, last + 1, full_flash_.substr(0, last + 1));
  EXPECT_TRUE(SameFlash(StopSimAndRead("flash.bin"), expected));
}

// The first Ctrl+C waits for the programmer to leave programming mode, which this one never
// acknowledges (half a second); a second Ctrl+C does not wait for that: the run ends without the
// first stop's summary.
TEST_F(CliAgainstSim, ASecondCtrlCEndsTheProgramAtOnce) {
  StartSim({"--realtime", "--no-block-support", "--unanswered", "L"});
  auto cli = StartCli({"--port", sim_->DevicePath(), "write-flash", Expand("{dir}/full.hex")});
  ASSERT_TRUE(cli.WaitForOutput("P_ok\n", std::chrono::seconds(30))) << cli.Out();
  ::kill(cli.Pid(), SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(cli.Pid(), SIGINT);
  const CliRun run = cli.Finish(std::chrono::seconds(60));
  EXPECT_EQ(run.status, 130) << Describe(run);
  EXPECT_EQ(run.err.find("write stopped"), std::string::npos) << Describe(run);
}

TEST_F(CliAgainstSim, ScopePrintsOneSampleALineAndItsRate) {
  StartSim({"--realtime"});
  const CliRun run = Cli({"scope", "--count", "40", "--csv"});
  ASSERT_EQ(run.status, 0) << Describe(run);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < run.out.size();) {
    const auto end = run.out.find('\n', at);
    lines.push_back(run.out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 41u) << run.out;
  EXPECT_EQ(lines[0], "time_ms,value");
  double previous = -1;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto comma = lines[i].find(',');
    ASSERT_NE(comma, std::string::npos) << lines[i];
    const double time = std::stod(lines[i].substr(0, comma));
    EXPECT_GT(time, previous);
    previous = time;
    // The first sample after "P" is not used: line i holds sample i of the simulator's wave.
    EXPECT_EQ(std::stoi(lines[i].substr(comma + 1)), sim::ScopeWave::Sample(i)) << i;
  }
  EXPECT_NE(run.err.find("P_ok\n"), std::string::npos) << "the log goes to stderr";
  EXPECT_NE(run.err.find("Live_ok\n"), std::string::npos) << "programming mode left";
  EXPECT_NE(run.err.find("sampled 40 values at "), std::string::npos) << run.err;
}

TEST_F(CliAgainstSim, ScopeOfAProgrammerThatSendsNoSamples) {
  StartSim({"--unanswered", "W"});
  const CliRun run = Cli({"scope", "--count", "5"});
  EXPECT_EQ(run.status, 4) << Describe(run);
  EXPECT_NE(run.err.find("ADC MODE Error \n"), std::string::npos) << Describe(run);
}

TEST_F(CliAgainstSim, ScopeRunsUntilCtrlC) {
  StartSim({"--realtime"});
  auto cli = StartCli({"--port", sim_->DevicePath(), "scope"});
  ASSERT_TRUE(cli.WaitForOutputLines(21, std::chrono::seconds(30))) << cli.Out();
  ::kill(cli.Pid(), SIGINT);
  const CliRun run = cli.Finish(std::chrono::seconds(30));
  EXPECT_EQ(run.status, 130) << Describe(run);
  EXPECT_GT(std::count(run.out.begin(), run.out.end(), '\n'), 20) << Describe(run);
  EXPECT_NE(run.err.find("Live_ok\n"), std::string::npos) << Describe(run);
}

TEST_F(CliAgainstSim, SigtermStopsLikeCtrlC) {
  WriteFile(dir_ / "state" / "flash.bin", full_flash_);
  StartSim({"--realtime", "--no-block-support"});
  auto cli = StartCli({"--port", sim_->DevicePath(), "verify-flash", Expand("{dir}/full.hex")});
  // The word-by-word verify of the whole flash takes seconds after programming mode is entered.
  ASSERT_TRUE(cli.WaitForOutput("P_ok\n", std::chrono::seconds(30))) << cli.Out();
  ::kill(cli.Pid(), SIGTERM);
  const CliRun run = cli.Finish(std::chrono::seconds(60));
  EXPECT_EQ(run.status, 143) << Describe(run);
  EXPECT_NE(run.err.find("verify stopped at 0x"), std::string::npos) << Describe(run);
}

}  // namespace
}  // namespace orovorirur::cli
