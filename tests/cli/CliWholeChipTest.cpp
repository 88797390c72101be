// write-all and read-all as a user runs them against orovorirur-sim: the avr-gcc fixture's flash,
// EEPROM data and fuse bytes written in one run and read back in another, and the ways the two
// commands end early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliSimFixture.h"

namespace orovorirur::cli {
namespace {

using namespace testing;

class CliWholeChip : public CliSimTest {
 protected:
  void SetUp() override {
    if (!HaveAvrFixtures()) GTEST_SKIP() << "no AVR fixtures (avr-gcc?)";
    PutOldContentsOnTheChip();
  }
};

class WholeChipRoundTrip : public CliWholeChip, public ::testing::WithParamInterface<bool> {};

TEST_P(WholeChipRoundTrip, WriteAllThenReadAllGivesBackTheFlashEepromAndFuseBytes) {
  StartSim(GetParam() ? std::vector<std::string>{}
                      : std::vector<std::string>{"--no-block-support"});
  const CliRun write =
      Cli({"write-all", "{hex}", "{eep}", "--low", "0xE4", "--high", "0xD1", "--lock", "0xCF"});
  ASSERT_EQ(write.status, 0) << Describe(write);
  EXPECT_TRUE(Has(write.err,
                  "Program Fuse Bits ?\nlow fuse 0xE4, high fuse 0xD1, lock 0xCF\n[Yes/No] Yes\n"))
      << Describe(write);
  // The bytes were stated on the command line: the question about controls not read from the
  // chip is answered by them.
  EXPECT_TRUE(Has(write.err, "Write them as they stand?\nlow fuse 0xE4: IntRCosc,Frequency 8MHz"))
      << Describe(write);
  EXPECT_TRUE(Has(write.err, "Write All ok!\n")) << Describe(write);
  EXPECT_TRUE(
      Has(write.err, "wrote and verified " +
                         std::to_string(FileContents(kAvrFixtures / "blinker.flash.bin").size()) +
                         " bytes of flash and 19 bytes of EEPROM at the file's addresses, wrote "
                         "and read back "
                         "low fuse 0xE4, high fuse 0xD1, lock 0xCF in "))
      << Describe(write);

  const CliRun read =
      Cli({"read-all", "--flash-out", "{dir}/flash.hex", "--eeprom-out", "{dir}/eeprom.bin"});
  ASSERT_EQ(read.status, 0) << Describe(read);
  EXPECT_TRUE(Has(read.err, "Read All ok !\n")) << Describe(read);
  EXPECT_TRUE(Has(read.out, "SIGN\t 07 93 1E\nCAL.B\t0xA7\n")) << Describe(read);
  EXPECT_TRUE(Has(read.out, "low fuse\t0xE4\nhigh fuse\t0xD1\nlock\t0xCF\n")) << Describe(read);
  const std::string flash = FixtureFlash();
  EXPECT_EQ(HexToFlash(FileContents(dir_ / "flash.hex")), flash);
  // The EEPROM data, the byte past it written as 0xFF, and what the erase left beyond.
  EXPECT_EQ(FileContents(dir_ / "eeprom.bin"), FixtureEeprom());

  StopSim();
  EXPECT_EQ(State("flash.bin"), flash);
  EXPECT_EQ(State("eeprom.bin"), FixtureEeprom());
  EXPECT_EQ(State("fuses.txt"), Fuses("0xE4", "0xD1", "0xCF"));
}

INSTANTIATE_TEST_SUITE_P(Paths, WholeChipRoundTrip, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Blocks" : "Words"; });

// Without the three bytes "Program Fuse Bits ?" is answered No, even with --yes.
TEST_F(CliWholeChip, WithoutFuseBytesTheFuseBitsAreLeftAlone) {
  StartSim();
  const CliRun write = Cli({"--yes", "write-all", "{hex}", "{eep}"});
  ASSERT_EQ(write.status, 0) << Describe(write);
  // The question names what the controls would write: the program's start-up choices.
  EXPECT_TRUE(Has(write.err,
                  "Program Fuse Bits ?\nlow fuse 0xC1, high fuse 0xD9, lock 0xFF\n"
                  "[Yes/No] No\nWrite All ok!\n"))
      << Describe(write);
  EXPECT_TRUE(Has(write.err, "; fuse and lock bytes unchanged in ")) << Describe(write);
  StopSim();
  EXPECT_EQ(State("eeprom.bin"), FixtureEeprom());
  EXPECT_EQ(State("fuses.txt"), kFactoryFuses);
}

// A raw .bin file is loaded as "Open Program (Flash) File" loads it, so write-all takes it too.
TEST_F(CliWholeChip, ARawBinFlashFileIsWrittenLikeItsIntelHexFile) {
  StartSim();
  const std::string bin = (kAvrFixtures / "blinker.flash.bin").string();
  const CliRun write = Cli({"--yes", "write-all", bin, "{eep}"});
  ASSERT_EQ(write.status, 0) << Describe(write);
  EXPECT_TRUE(Has(write.err, "Write All ok!\n")) << Describe(write);
  StopSim();
  EXPECT_EQ(State("flash.bin"), FixtureFlash());
  EXPECT_EQ(State("eeprom.bin"), FixtureEeprom());
}

TEST_F(CliWholeChip, WithoutAnEepromFileTheSequenceEndsAfterTheFlashAndSaysSo) {
  StartSim();
  const CliRun write = Cli({"write-all", "{hex}"});
  EXPECT_EQ(write.status, 0) << Describe(write);
  EXPECT_TRUE(Has(write.err, "Bufer Empty Open \"eep.\" File\n")) << Describe(write);
  EXPECT_TRUE(Has(write.err, "no EEPROM file was given")) << Describe(write);
  EXPECT_FALSE(Has(write.err, "Program Fuse Bits ?")) << Describe(write);
  EXPECT_FALSE(Has(write.err, "Write All ok!")) << Describe(write);
  StopSim();
  EXPECT_EQ(State("flash.bin"), FixtureFlash());
  EXPECT_EQ(State("fuses.txt"), kFactoryFuses);
}

// ---- Early ends: exit status, the words on stderr, and a chip left as it was.

struct EndCase : FailureCase {
  bool chip_untouched;  // nothing was written
};
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class WholeChipEnds : public CliWholeChip, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WholeChipEnds, EndsWithItsExitStatusAndSaysWhy) {
  const EndCase& c = GetParam();
  const CliRun run = RunFailure(c);
  // A refusal before the sequence reaches nobody.
  if (c.status == 2 || c.status == 6) {
    EXPECT_EQ(run.out, "") << Describe(run);
  }
  StopSim();
  if (c.chip_untouched) ExpectOldContents();
}

INSTANTIATE_TEST_SUITE_P(
    Cli, WholeChipEnds,
    ::testing::Values(
        EndCase{{"OnlySomeFuseBytes",
                 {},
                 {"write-all", "{hex}", "{eep}", "--low", "0xE4"},
                 2,
                 {"write-all writes --low, --high and --lock together: all three are needed "
                  "(--high and --lock missing)"}},
                true},
        EndCase{{"FuseBytesWithoutEepromFile",
                 {},
                 {"write-all", "{hex}", "--low", "0xE4", "--high", "0xD1", "--lock", "0xFF"},
                 2,
                 {"need the EEPROM file"}},
                true},
        EndCase{
            {"RstdisRefused",
             {},
             {"write-all", "{hex}", "{eep}", "--low", "0xE4", "--high", "0x59", "--lock", "0xFF"},
             2,
             {"--high 0x59 programs RSTDIS (bit 7 = 0)"}},
            true},
        EndCase{{"MissingEepromFileFoundBeforeTheErase",
                 {},
                 {"write-all", "{hex}", "{dir}/missing.eep"},
                 6,
                 {"Cannot open file \"{dir}/missing.eep\""}},
                true},
        EndCase{{"ReadAllOfALockedChip",
                 {"--instruction-reply", "58,00=00,0D"},
                 {"read-all", "--flash-out", "{dir}/flash.hex"},
                 4,
                 {"Chip Locked ?\n", "lock byte read failed: the lock byte reads 0x00"}},
                true},
        EndCase{{"ReadAllFlashReadUnanswered",
                 {"--unanswered", "g"},
                 {"read-all", "--flash-out", "{dir}/flash.hex"},
                 4,
                 {"Avr Zovi Flash Read Error\n", "flash read failed at 0x0000"}},
                true},
        EndCase{
            {"EepromVerifyDiffers",
             {"--stuck-eeprom-cell", "3=0"},
             {"write-all", "{hex}", "{eep}"},
             5,
             {"Avr Zovi Verify Flash Error\nProgram Fuse Bits ?\nlow fuse 0xC1, high fuse 0xD9, "
              "lock 0xFF\n[Yes/No] No\nAvr Zovi Verify Flash Error\n",
              "eeprom verify failed: differs at 0x0003: file 6C, chip 00"}},
            false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orovorirur::cli
