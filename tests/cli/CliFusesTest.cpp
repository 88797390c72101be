// read-fuses and write-fuses as a user runs them: the real program against orovorirur-sim, the
// bytes the simulated chip holds afterwards, the exit status and the words on each stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliSimFixture.h"

namespace orovorirur::cli {
namespace {

using namespace testing;

struct FuseCase {
  const char* name;
  std::string fuses_before;
  std::vector<std::string> sim_args;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> out_has;
  std::vector<std::string> err_has;
  std::string fuses_after;
};
void PrintTo(const FuseCase& c, std::ostream* os) {
  *os << c.name;
}

class CliFuses : public CliSimTest, public ::testing::WithParamInterface<FuseCase> {};

TEST_P(CliFuses, EndsAsExpectedAndLeavesTheChipsBytes) {
  const FuseCase& c = GetParam();
  WriteFile(dir_ / "state" / "fuses.txt", c.fuses_before);
  StartSim(c.sim_args);
  const CliRun run = Cli(c.args);
  EXPECT_EQ(run.status, c.status) << Describe(run);
  for (const std::string& text : c.out_has) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << Describe(run);
  }
  for (const std::string& text : c.err_has) {
    EXPECT_NE(run.err.find(text), std::string::npos) << text << "\n" << Describe(run);
  }
  // A refusal never reaches the programmer.
  if (c.status == 2) {
    EXPECT_EQ(run.out, "") << Describe(run);
  }
  EXPECT_EQ(StopSimAndRead("fuses.txt"), c.fuses_after);
}

const std::string kFuseWriteHeading = "Avr Zovi FuseWrite  Error\n";

INSTANTIATE_TEST_SUITE_P(
    Cli, CliFuses,
    ::testing::Values(
        FuseCase{"ReadSaysWhatTheBytesMean",
                 Fuses("0x3F", "0xC9", "0xEC"),
                 {},
                 {"read-fuses"},
                 0,
                 {"Lock_ok\n11101100\nFuseL_ok\n00111111\nFuseH_ok\n11001001\n",
                  "low fuse\t0x3F\nhigh fuse\t0xC9\nlock\t0xEC\n"
                  "clock\tExt XTAL,HighFrequency\nstart-up\tStartup: 65ms + 16 CK\n"
                  "brown-out\tBoden 4,0 v\nfuse bits checked\tSPIEN, CKOPT, BOOTSZ1, BOOTSZ0\n"
                  "lock bits checked\tBootLock11, Prag Disable, No Protect\n"},
                 {"read low fuse 0x3F, high fuse 0xC9, lock 0xEC in "},
                 Fuses("0x3F", "0xC9", "0xEC")},
        // BODEN unprogrammed: no brown-out detection, whatever the window's list says.
        FuseCase{"ReadTellsTheDatasheetsSettingsBesideTheWindows",
                 Fuses("0x7F", "0xD9", "0xCF"),
                 {},
                 {"read-fuses"},
                 0,
                 {"brown-out\tBoden 1,8 v\n",
                  "low fuse bits\tBODLEVEL=0 BODEN=1 SUT1=1 SUT0=1 CKSEL3=1 CKSEL2=1 CKSEL1=1 "
                  "CKSEL0=1 (0 = programmed)\nhigh fuse bits\tRSTDISBL=1 WDTON=1 SPIEN=0 CKOPT=1 "
                  "EESAVE=1 BOOTSZ1=0 BOOTSZ0=0 BOOTRST=1\nlock bits\tBLB12=0 BLB11=0 BLB02=1 "
                  "BLB01=1 LB2=1 LB1=1\n",
                  "clock source\tExternal Crystal/Ceramic Resonator, 3.0 - 8.0 MHz (CKSEL3..0 = "
                  "1111)\n",
                  "start-up time\t16K CK from power-down and power-save, 65 ms more from reset: "
                  "crystal oscillator, slowly rising power (CKSEL0 = 1, SUT1..0 = 11, Table 5)\n",
                  "brown-out detection\toff (BODEN unprogrammed; BODLEVEL programmed would choose "
                  "4.0 V)\n",
                  "boot section\t1024 words from word 0xC00 (BOOTSZ1..0 = 00); reset vector at "
                  "0x000 (BOOTRST unprogrammed)\n",
                  "BLB12..11\tmode 3: SPM is not allowed to write to the boot loader section, and "
                  "LPM executing from the application section is not allowed to read from it\n"},
                 {},
                 Fuses("0x7F", "0xD9", "0xCF")},
        FuseCase{"WritingTheHighFuseKeepsTheOthers",
                 Fuses("0xA4", "0xC9", "0xFF"),
                 {},
                 {"write-fuses", "--high", "0xD1"},
                 0,
                 {"high fuse\t0xD1\n", "fuse bits checked\tSPIEN, EESAVE, BOOTSZ1, BOOTSZ0\n"},
                 {"wrote and read back low fuse 0xA4, high fuse 0xD1, lock 0xFF in "},
                 Fuses("0xA4", "0xD1", "0xFF")},
        FuseCase{"DecimalLowFuse",
                 kFactoryFuses,
                 {},
                 {"write-fuses", "--low", "228"},
                 0,
                 {"clock\tIntRCosc,Frequency 8MHz\n"},
                 {},
                 Fuses("0xE4", "0xD9", "0xFF")},
        FuseCase{"LockBitsOnly",
                 Fuses("0xE4", "0xD9", "0xFF"),
                 {},
                 {"write-fuses", "--lock", "0xFC"},
                 0,
                 {"lock bits checked\tPrag Disable, No Protect\n"},
                 {},
                 Fuses("0xE4", "0xD9", "0xFC")},
        FuseCase{"AnExternalClockIsWrittenWithAWarning",
                 kFactoryFuses,
                 {},
                 {"write-fuses", "--low", "0xE0"},
                 0,
                 {"clock\tExt Clock\n"},
                 {"warning: the low fuse 0xE0 chooses \"Ext Clock\", which needs an external "
                  "clock"},
                 Fuses("0xE0", "0xD9", "0xFF")},
        FuseCase{"RstdisRefused",
                 kFactoryFuses,
                 {},
                 {"write-fuses", "--low", "0xE4", "--high", "0x59"},
                 2,
                 {},
                 {"--high 0x59 programs RSTDIS (bit 7 = 0)", "--force"},
                 kFactoryFuses},
        FuseCase{"SpienRefused",
                 kFactoryFuses,
                 {},
                 {"write-fuses", "--high", "0xF9"},
                 2,
                 {},
                 {"--high 0xF9 unprograms SPIEN (bit 5 = 1)"},
                 kFactoryFuses},
        FuseCase{"RstdisForced",
                 kFactoryFuses,
                 {},
                 {"write-fuses", "--high", "0x59", "--force"},
                 0,
                 {"fuse bits checked\tRSTDIS, SPIEN, BOOTSZ1, BOOTSZ0\n"},
                 {"warning: --high 0x59 programs RSTDIS (bit 7 = 0): the reset pin becomes an I/O "
                  "pin, written because of --force"},
                 Fuses("0xE1", "0x59", "0xFF")},
        // The chip is read first; quiet, nothing of it reaches stdout.
        FuseCase{"ClearingAProgrammedLockBitRefused",
                 Fuses("0xE1", "0xD9", "0xFC"),
                 {},
                 {"--quiet", "write-fuses", "--low", "0xE4", "--lock", "0xFE"},
                 2,
                 {},
                 {"--lock 0xFE would clear the programmed lock bits LB2 (the chip holds 0xFC): "
                  "only a chip erase clears lock bits"},
                 Fuses("0xE1", "0xD9", "0xFC")},
        FuseCase{"ProgrammingMoreLockBitsIsWritten",
                 Fuses("0xE1", "0xD9", "0xFE"),
                 {},
                 {"write-fuses", "--lock", "0xEC"},
                 0,
                 {"lock bits\tBLB12=1 BLB11=0 BLB02=1 BLB01=1 LB2=0 LB1=0\n"},
                 {},
                 Fuses("0xE1", "0xD9", "0xEC")},
        FuseCase{"WriteFusesWithoutAValueWritesNothing",
                 kFactoryFuses,
                 {},
                 {"write-fuses", "--force"},
                 2,
                 {},
                 {"write-fuses needs --low, --high or --lock"},
                 kFactoryFuses},
        FuseCase{"LockTopBitsRefused",
                 kFactoryFuses,
                 {},
                 {"write-fuses", "--lock", "0x3F"},
                 2,
                 {},
                 {"--lock 0x3F: bits 7..6 must be 11"},
                 kFactoryFuses},
        FuseCase{"NotAByte",
                 kFactoryFuses,
                 {},
                 {"write-fuses", "--low", "0x100"},
                 2,
                 {},
                 {},
                 kFactoryFuses},
        // LB1 programmed: the chip keeps its fuses.
        FuseCase{"ALockedChipReadsBackOtherFuses",
                 Fuses("0xE1", "0xD9", "0xFC"),
                 {},
                 {"write-fuses", "--low", "0xE4"},
                 5,
                 {"low fuse\t0xE1\n"},
                 {kFuseWriteHeading + " Writen FuseL: 228\nReading FuseL: 225\n Writen FuseH: "
                                      "217\nReading FuseH: 217\n",
                  "fuse write failed: the low fuse reads back 0xE1, not 0xE4"},
                 Fuses("0xE1", "0xD9", "0xFC")},
        FuseCase{"SilentChip",
                 kFactoryFuses,
                 {"--unanswered", "."},
                 {"read-fuses"},
                 4,
                 {"Live_ok\n"},
                 {"Chip Locked ?\n", "did not answer the lock byte read"},
                 kFactoryFuses},
        FuseCase{"LockByteOfZero",
                 kFactoryFuses,
                 {"--instruction-reply", "58,00=00,0D"},
                 {"read-fuses"},
                 4,
                 {"Lock_ok\n00000000\nLive_ok\n"},
                 {"Chip Locked ?\n", "the lock byte reads 0x00"},
                 kFactoryFuses},
        FuseCase{"NothingIsWrittenToASilentChip",
                 kFactoryFuses,
                 {"--unanswered", "."},
                 {"write-fuses", "--low", "0xE4"},
                 4,
                 {},
                 {"Chip Locked ?\n"},
                 kFactoryFuses},
        FuseCase{"WritesNotAcknowledged",
                 kFactoryFuses,
                 {"--instruction-reply", "AC,A0=00,0D,0D"},
                 {"write-fuses", "--high", "0xD1"},
                 4,
                 {},
                 {kFuseWriteHeading + "Avr Zovi FuseWrite Error\n",
                  "did not acknowledge the low fuse write"},
                 kFactoryFuses}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orovorirur::cli
