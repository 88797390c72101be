// orovorirur-cli's EEPROM commands against orovorirur-sim: the avr-gcc fixture's .eep written on
// both transfer paths and read back, and the exit status and words of each way they can fail.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliSimFixture.h"
#include "support/IntelHex.h"

namespace orovorirur::cli {
namespace {

namespace fs = std::filesystem;
using namespace testing;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class CliEeprom : public CliSimTest {
 protected:
  void SetUp() override {
    if (!HaveAvrFixtures()) GTEST_SKIP() << "no AVR fixtures (avr-gcc?)";
    WriteFile(dir_ / "large.eep",
              ::orovorirur::testing::IntelHex(::orovorirur::testing::Pattern(600), 0));
  }
};

// ---- The fixture's .eep written on each path, compared, and read back three ways.

struct RoundTripCase {
  const char* name;
  std::vector<std::string> sim_args;
  std::size_t handshakes;  // in the write: its own, the writes', the verify's
};
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.name;
}

class EepromRoundTrip : public CliEeprom, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(EepromRoundTrip, WritesVerifiesAndReadsTheFixturesEepromData) {
  const RoundTripCase& c = GetParam();
  WriteFile(dir_ / "state" / "eeprom.bin", std::string(kEepromSize, '\x5A'));
  StartSim(c.sim_args);
  const CliRun write = Cli({"write-eeprom", "{eep}"});
  ASSERT_EQ(write.status, 0) << Describe(write);
  EXPECT_EQ(write.err.rfind("wrote and verified 19 bytes of EEPROM at the file's addresses in ", 0),
            0u)
      << write.err;
  EXPECT_EQ(Count(write.out, "P_ok\n"), c.handshakes) << Describe(write);

  // The verify compares what the write wrote: they agree.
  const CliRun verify = Cli({"verify-eeprom", "{eep}"});
  EXPECT_EQ(verify.status, 0) << Describe(verify);

  const CliRun listing = Cli({"read-eeprom"});
  ASSERT_EQ(listing.status, 0) << Describe(listing);
  EXPECT_EQ(listing.err.rfind("read 512 bytes of EEPROM in ", 0), 0u) << listing.err;
  const std::string chip = ListingToEeprom(listing.out);
  ASSERT_EQ(chip.size(), kEepromSize) << Describe(listing);
  EXPECT_EQ(chip.substr(0, 19), FixtureEeprom().substr(0, 19));
  // Past the file's 19 bytes the EEPROM keeps what it held.
  EXPECT_EQ(chip.substr(19), std::string(kEepromSize - 19, '\x5A'));

  for (const char* name : {"read.eep", "read.hex", "read.bin"}) {
    const CliRun read = Cli({"read-eeprom", "-o", "{dir}/" + std::string(name)});
    ASSERT_EQ(read.status, 0) << Describe(read);
    const std::string saved = FileContents(dir_ / name);
    EXPECT_EQ(fs::path(name).extension() == ".bin" ? saved : HexToFlash(saved).substr(0, 512), chip)
        << name;
  }
  EXPECT_EQ(StopSimAndRead("eeprom.bin"), chip);
}

INSTANTIATE_TEST_SUITE_P(Paths, EepromRoundTrip,
                         ::testing::Values(RoundTripCase{"Blocks", {}, 2},
                                           RoundTripCase{"Bytes", {"--no-block-support"}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliEeprom, AnErasedChipTakesTheFileAndThenMatchesItThroughout) {
  StartSim({});
  ASSERT_EQ(Cli({"write-eeprom", "{eep}"}).status, 0);
  const CliRun verify = Cli({"verify-eeprom", "{eep}"});
  EXPECT_EQ(verify.status, 0) << Describe(verify);
  EXPECT_EQ(verify.err.rfind("verified 19 bytes of EEPROM at the file's addresses in ", 0), 0u)
      << verify.err;
  EXPECT_EQ(StopSimAndRead("eeprom.bin"), FixtureEeprom());
}

// Ctrl+C once the verify has begun (its own handshake follows the write's): the bytes are all
// on the chip, and the summary says so beside where the verify stopped.
TEST_F(CliEeprom, CtrlCInTheVerifySaysTheBytesWereWritten) {
  const std::vector<std::uint8_t> pattern = ::orovorirur::testing::Pattern(kEepromSize, 3);
  WriteFile(dir_ / "full.eep", ::orovorirur::testing::IntelHex(pattern, 0));
  // 2 ms before each reply: the verify of 512 bytes takes seconds.
  StartSim({"--realtime", "--latency-ms", "2"});
  auto cli = StartCli({"--port", sim_->DevicePath(), "write-eeprom", Expand("{dir}/full.eep")});
  ASSERT_TRUE(cli.WaitForOutput("Live_ok\nAvr isp_ok\nAck_ok\nU2_ok\nT_ok\nA_ok\nP_ok\n",
                                std::chrono::seconds(30)))
      << cli.Out();
  ::kill(cli.Pid(), SIGINT);
  const CliRun run = cli.Finish(std::chrono::seconds(30));
  EXPECT_EQ(run.status, 130) << Describe(run);
  EXPECT_TRUE(Has(run.err, "verify stopped at 0x")) << Describe(run);
  EXPECT_TRUE(Has(run.err, "; the file's bytes were written to the EEPROM completely\n"))
      << Describe(run);
  EXPECT_EQ(StopSimAndRead("eeprom.bin"), std::string(pattern.begin(), pattern.end()));
}

// ---- Failures: exit status and the program's own words on stderr.

class EepromFailure : public CliEeprom, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(EepromFailure, EndsWithItsExitStatusAndSaysWhy) {
  RunFailure(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cli, EepromFailure,
    ::testing::Values(
        // The block path compares nothing itself: the command line's verify finds the cell.
        FailureCase{"StuckCellFailsTheBlockWrite",
                    {"--stuck-eeprom-cell", "3=0"},
                    {"write-eeprom", "{eep}"},
                    5,
                    {"Writen Adress:  0003:6C\nRead : 00\n", "Avr Zovi Verify Flash Error\n",
                     "verify failed: differs at 0x0003: file 6C, chip 00"}},
        FailureCase{"StuckCellFailsTheByteWrite",
                    {"--no-block-support", "--stuck-eeprom-cell", "3=0"},
                    {"write-eeprom", "{eep}"},
                    5,
                    {"Writen Adress:  0003:6C\nRead : 00\n", "Avr Zovi Verify Flash Error\n",
                     "verify failed: differs at 0x0003: file 6C, chip 00"}},
        FailureCase{"VerifyOfAnErasedChip",
                    {},
                    {"verify-eeprom", "{eep}"},
                    5,
                    {"Writen Adress:  0000:68\nRead : FF\n", "at 0x0000"}},
        FailureCase{"FileLargerThanTheEeprom",
                    {},
                    {"write-eeprom", "{dir}/large.eep"},
                    6,
                    {"Bufer Empty Open \"eep.\" File\n",
                     "data at 0x0200..0x020F lies past the 512-byte EEPROM"}},
        FailureCase{"VerifyOfAFileLargerThanTheEeprom",
                    {},
                    {"verify-eeprom", "{dir}/large.eep"},
                    6,
                    {"Bufer Empty Open \"hex.\" File\n",
                     "data at 0x0200..0x020F lies past the 512-byte EEPROM"}},
        FailureCase{"ReadUnanswered",
                    {"--unanswered", "d"},
                    {"read-eeprom"},
                    4,
                    {"Avr Zovi EEprom Read Error\n", "read failed at 0x0000"}},
        FailureCase{
            // The file's 19 bytes fill no block: they go one by one on either path.
            "WriteUnanswered",
            {"--unanswered", "D"},
            {"write-eeprom", "{eep}"},
            4,
            {"Avr Zovi Flash Write Error\n", "write failed at 0x0000", "nothing was written"}},
        FailureCase{"OutputNotWritable",
                    {},
                    {"read-eeprom", "-o", "{dir}/no-such-folder/eeprom.eep"},
                    6,
                    {"cannot save to {dir}/no-such-folder/eeprom.eep: no folder"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orovorirur::cli
