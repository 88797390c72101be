// orovorirur-cli's EEPROM commands against orovorirur-sim: the avr-gcc fixture's .eep written on
// both transfer paths and read back, and the exit status and words of each way they can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "cli/MemoryImages.h"
#include "sim/SimProcess.h"
#include "support/IntelHex.h"

namespace orovorirur::cli {
namespace {

namespace fs = std::filesystem;
using sim::testing::SimProcess;
using namespace testing;

const fs::path kFixtures = OROVORIRUR_AVR_FIXTURE_DIR;
constexpr std::size_t kEepromSize = 512;

// The fixture's EEPROM data from address 0, then erased bytes.
std::string ProgramEeprom() {
  std::string bytes = FileBytes(kFixtures / "blinker.eeprom.bin");
  bytes.resize(kEepromSize, '\xFF');
  return bytes;
}

// The bytes of an EEPROM listing (" 01F0: ..." lines); "" unless all 512 are listed.
std::string ListingToEeprom(const std::string& text) {
  std::string eeprom(kEepromSize, '\0');
  std::size_t listed = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.size() < 7 + 3 * 16 || line[0] != ' ' || line[5] != ':') continue;
    const unsigned address = HexValue(line, 1, 4);
    if (address + 16 > kEepromSize) return {};
    for (unsigned i = 0; i < 16; ++i) {
      eeprom[address + i] = static_cast<char>(HexValue(line, 7 + 3 * i, 2));
    }
    listed += 16;
  }
  return listed == kEepromSize ? eeprom : std::string();
}

std::string Describe(const CliRun& run) {
  return "exit " + std::to_string(run.status) + (run.timed_out ? " (timed out)" : "") +
         "\n--- stdout\n" + run.out.substr(0, 3000) + "\n--- stderr\n" + run.err;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class CliEeprom : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kFixtures / "blinker.eep.hex")) GTEST_SKIP() << "no AVR fixtures (avr-gcc?)";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ =
        fs::temp_directory_path() / ("orovorirur-cli-eeprom-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "state");
    WriteFile(dir_ / "large.eep",
              ::orovorirur::testing::IntelHex(::orovorirur::testing::Pattern(600), 0));
  }
  void TearDown() override {
    sim_.reset();
    std::error_code ignored;
    if (dir_.empty() || HasFailure()) return;
    fs::remove_all(dir_, ignored);
    fs::remove(dir_.parent_path(), ignored);
  }

  void StartSim(std::vector<std::string> args) {
    args.insert(args.end(), {"--state", (dir_ / "state").string()});
    sim_.emplace(args);
    ASSERT_FALSE(sim_->DevicePath().empty()) << "orovorirur-sim did not start";
  }
  std::string StopSimAndReadEeprom() {
    sim_->Signal(SIGTERM);
    EXPECT_EQ(sim_->WaitExit(), 0);
    return FileBytes(dir_ / "state" / "eeprom.bin");
  }
  // "{dir}" and "{eep}" stand for the test's folder and the fixture's EEPROM file.
  std::string Expand(std::string arg) const {
    const std::pair<std::string, std::string> names[] = {
        {"{dir}", dir_.string()}, {"{eep}", (kFixtures / "blinker.eep.hex").string()}};
    for (const auto& [name, value] : names) {
      if (const auto at = arg.find(name); at != std::string::npos) {
        arg.replace(at, name.size(), value);
      }
    }
    return arg;
  }
  CliRun Cli(const std::vector<std::string>& args) {
    std::vector<std::string> expanded{"--port", sim_->DevicePath()};
    for (const auto& arg : args) expanded.push_back(Expand(arg));
    CliRun run = RunCli(expanded);
    EXPECT_FALSE(run.timed_out) << Describe(run);
    return run;
  }

  fs::path dir_;
  std::optional<SimProcess> sim_;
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
  EXPECT_EQ(write.err.rfind("wrote and verified 19 bytes of EEPROM in ", 0), 0u) << write.err;
  EXPECT_EQ(Count(write.out, "P_ok\n"), c.handshakes) << Describe(write);

  const CliRun verify = Cli({"verify-eeprom", "{eep}"});
  // Past the file's 19 bytes the write covered a byte (or a block); beyond that the old 0x5A.
  EXPECT_EQ(verify.status, 5) << Describe(verify);

  const CliRun listing = Cli({"read-eeprom"});
  ASSERT_EQ(listing.status, 0) << Describe(listing);
  EXPECT_EQ(listing.err.rfind("read 512 bytes of EEPROM in ", 0), 0u) << listing.err;
  const std::string chip = ListingToEeprom(listing.out);
  ASSERT_EQ(chip.size(), kEepromSize) << Describe(listing);
  EXPECT_EQ(chip.substr(0, 19), ProgramEeprom().substr(0, 19));

  for (const char* name : {"read.eep", "read.hex", "read.bin"}) {
    const CliRun read = Cli({"read-eeprom", "-o", "{dir}/" + std::string(name)});
    ASSERT_EQ(read.status, 0) << Describe(read);
    const std::string saved = FileBytes(dir_ / name);
    EXPECT_EQ(fs::path(name).extension() == ".bin" ? saved : HexToFlash(saved).substr(0, 512), chip)
        << name;
  }
  EXPECT_EQ(StopSimAndReadEeprom(), chip);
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
  EXPECT_EQ(verify.err.rfind("verified 512 bytes of EEPROM in ", 0), 0u) << verify.err;
  EXPECT_EQ(StopSimAndReadEeprom(), ProgramEeprom());
}

// ---- Failures: exit status and the program's own words on stderr.

struct FailureCase {
  const char* name;
  std::vector<std::string> sim_args;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> stderr_has;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class EepromFailure : public CliEeprom, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(EepromFailure, EndsWithItsExitStatusAndSaysWhy) {
  const FailureCase& c = GetParam();
  StartSim(c.sim_args);
  const CliRun run = Cli(c.args);
  EXPECT_EQ(run.status, c.status) << Describe(run);
  for (const std::string& text : c.stderr_has) {
    EXPECT_NE(run.err.find(Expand(text)), std::string::npos) << text << "\n" << Describe(run);
  }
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
                     "verify failed: the chip differs from the file at 0x0003"}},
        FailureCase{"StuckCellFailsTheByteWrite",
                    {"--no-block-support", "--stuck-eeprom-cell", "3=0"},
                    {"write-eeprom", "{eep}"},
                    5,
                    {"Writen Adress:  0003:6C\nRead : 00\n", "Avr Zovi Verify Flash Error\n",
                     "verify failed: the chip differs from the file at 0x0003"}},
        FailureCase{"VerifyOfAnErasedChip",
                    {},
                    {"verify-eeprom", "{eep}"},
                    5,
                    {"Writen Adress:  0000:68\nRead : FF\n", "at 0x0000"}},
        FailureCase{
            "FileLargerThanTheEeprom",
            {},
            {"write-eeprom", "{dir}/large.eep"},
            6,
            {"Bufer Empty Open \"eep.\" File\n", "the file holds 600 bytes; the EEPROM has 512"}},
        FailureCase{
            "VerifyOfAFileLargerThanTheEeprom",
            {},
            {"verify-eeprom", "{dir}/large.eep"},
            6,
            {"Bufer Empty Open \"hex.\" File\n", "the file holds 600 bytes; the EEPROM has 512"}},
        FailureCase{"ReadUnanswered",
                    {"--unanswered", "d"},
                    {"read-eeprom"},
                    4,
                    {"Avr Zovi EEprom Read Error\n", "read failed at 0x0000"}},
        FailureCase{
            "WriteUnanswered",
            {"--unanswered", "B"},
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
