// orovorirur-cli with a 24Cxx: --chip 24C01 ... 24C16 with read, write and verify, against
// orovorirur-sim carrying that chip; and the commands that do not fit the chip, refused before
// anything reaches the programmer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliSimFixture.h"
#include "support/IntelHex.h"

namespace orovorirur::cli {
namespace {

using namespace testing;

// `count` bytes of a pattern.
std::string Pattern(std::size_t count, unsigned seed) {
  const std::vector<std::uint8_t> bytes = ::orovorirur::testing::Pattern(count, seed);
  return {bytes.begin(), bytes.end()};
}

class CliSerialEeprom : public CliSimTest {
 protected:
  // orovorirur-sim with the 24Cxx of `size` ("01" ... "16") and its memories in dir_/state.
  void StartSim(const std::string& size, std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--24c", size});
    CliSimTest::StartSim(std::move(args));
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
};

// A raw file written to a 24C02, read back raw and as Intel HEX, and what the chip kept.
TEST_F(CliSerialEeprom, WritesARawFileAndReadsItBackBothWays) {
  const std::string file = Pattern(200, 4);
  WriteFile(dir_ / "image.bin", file);
  std::string chip = file + std::string(56, '\xFF');
  StartSim("02");

  const CliRun write = Cli({"--chip", "24c02", "write", Path("image.bin")});
  ASSERT_EQ(write.status, 0) << Describe(write);
  EXPECT_EQ(write.err.rfind("wrote and verified the 24C02's 256 bytes (200 bytes from the file, "
                            "0xFF after them) in ",
                            0),
            0u)
      << write.err;

  const CliRun raw = Cli({"--chip", "24C02", "read", "-o", Path("back.bin")});
  ASSERT_EQ(raw.status, 0) << Describe(raw);
  EXPECT_EQ(FileContents(dir_ / "back.bin"), chip);
  EXPECT_EQ(raw.err.rfind("read 256 bytes of the 24C02 and saved them to ", 0), 0u) << raw.err;
  EXPECT_FALSE(Has(raw.err, "repeat")) << "no smaller chip to suggest";
  // The log on stdout lists the chip, 16 bytes a line.
  EXPECT_NE(raw.out.find("\n 00F0: FF FF"), std::string::npos) << raw.out;

  const CliRun hex = Cli({"--chip", "24C02", "read", "-o", Path("back.Ihx")});
  ASSERT_EQ(hex.status, 0) << Describe(hex);
  EXPECT_EQ(HexToFlash(FileContents(dir_ / "back.Ihx")).substr(0, 256), chip);

  const CliRun verify = Cli({"--chip", "24C02", "verify", Path("back.Ihx")});
  EXPECT_EQ(verify.status, 0) << Describe(verify);
  EXPECT_EQ(StopSimAndRead("24cxx.bin"), chip);
}

struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  std::string stderr_has;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedForTheChip : public CliSerialEeprom,
                          public ::testing::WithParamInterface<RefusedCase> {};

// Refused as a usage error before the port is even opened: the chip keeps its memories.
TEST_P(RefusedForTheChip, EndsWithUsageAndTouchesNothing) {
  const RefusedCase& c = GetParam();
  WriteFile(dir_ / "state" / "flash.bin", Pattern(8192, 1));
  WriteFile(dir_ / "image.hex", ":0100000041BE\n:00000001FF\n");
  StartSim("16");
  std::vector<std::string> args = c.args;
  for (auto& arg : args) {
    if (arg == "{file}") arg = Path("image.hex");
  }
  args.push_back("--yes");
  const CliRun run = Cli(args);
  EXPECT_EQ(run.status, 2) << Describe(run);
  EXPECT_NE(run.err.find(c.stderr_has), std::string::npos) << Describe(run);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(StopSimAndRead("flash.bin"), Pattern(8192, 1));
  EXPECT_EQ(State("24cxx.bin"), std::string(2048, '\xFF'));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, RefusedForTheChip,
    ::testing::Values(
        RefusedCase{"EraseOfA24C16",
                    {"--chip", "24C16", "erase"},
                    "erase is an ATmega8 command; for the 24C16 use read, write or verify"},
        RefusedCase{"WriteFlashOfA24C16",
                    {"--chip", "24c16", "write-flash", "{file}"},
                    "write-flash is an ATmega8 command; for the 24C16"},
        RefusedCase{"InfoOfA24C01", {"--chip", "24C01", "info"}, "info is an ATmega8 command"},
        RefusedCase{"ReadForTheATmega8", {"read"}, "read is a serial EEPROM command"},
        RefusedCase{"WriteForTheATmega8",
                    {"--chip", "ATmega8", "write", "{file}"},
                    "write is a serial EEPROM command: name the chip with --chip"},
        RefusedCase{"VerifyForTheATmega8", {"verify", "{file}"}, "verify is a serial EEPROM"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliSerialEeprom, ARefusedCommandNeverOpensThePort) {
  const CliRun run = Cli({"--port", Path("no-such-tty"), "--chip", "24C16", "--yes", "erase"});
  EXPECT_EQ(run.status, 2) << Describe(run);
}

TEST_F(CliSerialEeprom, AStuckCellFailsTheVerifyAtItsAddress) {
  const std::string file = Pattern(512, 6);
  WriteFile(dir_ / "image.bin", file);
  StartSim("04", {"--stuck-24c-cell", "300=0x00"});
  ASSERT_NE(file[300], '\0');
  const CliRun run = Cli({"--chip", "24C04", "write", Path("image.bin")});
  EXPECT_EQ(run.status, 5) << Describe(run);
  EXPECT_NE(run.err.find("24C04:\nRead Error !!300\n"), std::string::npos) << Describe(run);
  char expected[64];
  std::snprintf(expected, sizeof expected, "verify failed: differs at 0x012C: file %02X, chip 00",
                static_cast<unsigned char>(file[300]));
  EXPECT_NE(run.err.find(expected), std::string::npos) << Describe(run);
}

TEST_F(CliSerialEeprom, AFileLargerThanTheChipIsNotWritten) {
  WriteFile(dir_ / "image.bin", Pattern(129, 2));
  StartSim("01");
  const CliRun run = Cli({"--chip", "24C01", "write", Path("image.bin")});
  EXPECT_EQ(run.status, 6) << Describe(run);
  EXPECT_NE(run.err.find("24C01:\nThe image holds 129 bytes; the chip holds 128 !!\n"),
            std::string::npos)
      << Describe(run);
  EXPECT_NE(run.err.find("write failed: data at 0x0080..0x0080 lies past the 24C01's 128 bytes"),
            std::string::npos)
      << Describe(run);
  EXPECT_EQ(StopSimAndRead("24cxx.bin"), std::string(128, '\xFF'));
}

// A 24C02 in the socket with the 24C16 chosen: its addresses wrap every 256 bytes, so the write
// leaves its last 256 bytes on the chip and a read repeats them.
TEST_F(CliSerialEeprom, ASmallerChipThanTheOneChosenIsPointedOut) {
  const std::string file = Pattern(2048, 9);
  WriteFile(dir_ / "image.bin", file);
  StartSim("02");
  const CliRun write = Cli({"--chip", "24C16", "write", Path("image.bin")});
  EXPECT_EQ(write.status, 5) << Describe(write);
  EXPECT_TRUE(Has(write.err,
                  "the verify failed at 0x0000 after writing 2048 bytes, more than a smaller chip "
                  "holds: is the chip a 24C02?\n"))
      << Describe(write);
  const CliRun read = Cli({"--chip", "24C16", "read", "-o", Path("back.bin")});
  EXPECT_EQ(read.status, 0) << Describe(read);
  EXPECT_TRUE(Has(read.err, "the contents repeat every 256 bytes: is the chip a 24C02?\n"))
      << Describe(read);
  EXPECT_EQ(StopSimAndRead("24cxx.bin"), file.substr(1792));
}

TEST_F(CliSerialEeprom, ASilentProgrammerFailsTheReadWithItsMessage) {
  StartSim("08", {"--unanswered", "I"});
  const CliRun run = Cli({"--chip", "24C08", "read"});
  EXPECT_EQ(run.status, 4) << Describe(run);
  EXPECT_NE(run.err.find("24C08:\nRead Error !!\n"), std::string::npos) << Describe(run);
  EXPECT_NE(run.out.find("Live_ok"), std::string::npos) << Describe(run);
}

}  // namespace
}  // namespace orovorirur::cli
