// read-fuses and write-fuses as a user runs them: the real program against orovorirur-sim, the
// bytes the simulated chip holds afterwards, the exit status and the words on each stream.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "cli/MemoryImages.h"
#include "sim/SimProcess.h"

namespace orovorirur::cli {
namespace {

namespace fs = std::filesystem;
using sim::testing::SimProcess;
using namespace testing;

std::string Fuses(const char* low, const char* high, const char* lock) {
  return std::string("lfuse=") + low + "\nhfuse=" + high + "\nlock=" + lock + "\n";
}

const std::string kFactory = Fuses("0xE1", "0xD9", "0xFF");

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

class CliFuses : public ::testing::TestWithParam<FuseCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orovorirur-cli-fuses-" + std::to_string(::getpid())) /
           GetParam().name;
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "state");
  }
  void TearDown() override {
    sim_.reset();
    std::error_code ignored;
    if (HasFailure()) return;
    fs::remove_all(dir_, ignored);
    fs::remove(dir_.parent_path(), ignored);  // only once the last test of this run is gone
  }

  fs::path dir_;
  std::optional<SimProcess> sim_;
};

std::string Describe(const CliRun& run) {
  return "exit " + std::to_string(run.status) + (run.timed_out ? " (timed out)" : "") +
         "\n--- stdout\n" + run.out + "\n--- stderr\n" + run.err;
}

TEST_P(CliFuses, EndsAsExpectedAndLeavesTheChipsBytes) {
  const FuseCase& c = GetParam();
  WriteFile(dir_ / "state" / "fuses.txt", c.fuses_before);
  std::vector<std::string> sim_args = c.sim_args;
  sim_args.insert(sim_args.end(), {"--state", (dir_ / "state").string()});
  sim_.emplace(sim_args);
  ASSERT_FALSE(sim_->DevicePath().empty()) << "orovorirur-sim did not start";

  std::vector<std::string> args{"--port", sim_->DevicePath()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const CliRun run = RunCli(args);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, c.status) << Describe(run);
  for (const std::string& text : c.out_has) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << Describe(run);
  }
  for (const std::string& text : c.err_has) {
    EXPECT_NE(run.err.find(text), std::string::npos) << text << "\n" << Describe(run);
  }
  // A refusal never reaches the programmer.
  if (c.status == 2) EXPECT_EQ(run.out, "") << Describe(run);

  sim_->Signal(SIGTERM);
  EXPECT_EQ(sim_->WaitExit(), 0);
  EXPECT_EQ(FileBytes(dir_ / "state" / "fuses.txt"), c.fuses_after);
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
        FuseCase{"WritingTheHighFuseKeepsTheOthers",
                 Fuses("0xA4", "0xC9", "0xFF"),
                 {},
                 {"write-fuses", "--high", "0xD1"},
                 0,
                 {"high fuse\t0xD1\n", "fuse bits checked\tSPIEN, EESAVE, BOOTSZ1, BOOTSZ0\n"},
                 {"wrote and read back low fuse 0xA4, high fuse 0xD1, lock 0xFF in "},
                 Fuses("0xA4", "0xD1", "0xFF")},
        FuseCase{"DecimalLowFuse",
                 kFactory,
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
                 kFactory,
                 {},
                 {"write-fuses", "--low", "0xE0"},
                 0,
                 {"clock\tExt Clock\n"},
                 {"warning: the low fuse 0xE0 chooses \"Ext Clock\", which needs an external "
                  "clock"},
                 Fuses("0xE0", "0xD9", "0xFF")},
        FuseCase{"RstdisRefused",
                 kFactory,
                 {},
                 {"write-fuses", "--low", "0xE4", "--high", "0x59"},
                 2,
                 {},
                 {"--high 0x59 programs RSTDIS (bit 7 = 0)", "--force"},
                 kFactory},
        FuseCase{"SpienRefused",
                 kFactory,
                 {},
                 {"write-fuses", "--high", "0xF9"},
                 2,
                 {},
                 {"--high 0xF9 unprograms SPIEN (bit 5 = 1)"},
                 kFactory},
        FuseCase{"RstdisForced",
                 kFactory,
                 {},
                 {"write-fuses", "--high", "0x59", "--force"},
                 0,
                 {"fuse bits checked\tRSTDIS, SPIEN, BOOTSZ1, BOOTSZ0\n"},
                 {},
                 Fuses("0xE1", "0x59", "0xFF")},
        FuseCase{"LockTopBitsRefused",
                 kFactory,
                 {},
                 {"write-fuses", "--lock", "0x3F"},
                 2,
                 {},
                 {"--lock 0x3F: bits 7..6 must be 11"},
                 kFactory},
        FuseCase{"NotAByte", kFactory, {}, {"write-fuses", "--low", "0x100"}, 2, {}, {}, kFactory},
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
                 kFactory,
                 {"--unanswered", "."},
                 {"read-fuses"},
                 4,
                 {"Live_ok\n"},
                 {"Chip Locked ?\n", "did not answer the lock byte read"},
                 kFactory},
        FuseCase{"LockByteOfZero",
                 kFactory,
                 {"--instruction-reply", "58,00=00,0D"},
                 {"read-fuses"},
                 4,
                 {"Lock_ok\n00000000\nLive_ok\n"},
                 {"Chip Locked ?\n", "the lock byte reads 0x00"},
                 kFactory},
        FuseCase{"NothingIsWrittenToASilentChip",
                 kFactory,
                 {"--unanswered", "."},
                 {"write-fuses", "--low", "0xE4"},
                 4,
                 {},
                 {"Chip Locked ?\n"},
                 kFactory},
        FuseCase{"WritesNotAcknowledged",
                 kFactory,
                 {"--instruction-reply", "AC,A0=00,0D,0D"},
                 {"write-fuses", "--high", "0xD1"},
                 4,
                 {},
                 {kFuseWriteHeading + "Avr Zovi FuseWrite Error\n",
                  "did not acknowledge the low fuse write"},
                 kFactory}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orovorirur::cli
