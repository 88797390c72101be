// An avr-gcc program's EEPROM data (.eep) written, verified and read back through the real
// TComPort and orovorirur-sim on a pseudo-terminal, by the menu item and by BitBtn1 on both paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/FormAgainstSim.h"
#include "image/CH_Hex.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

namespace fs = std::filesystem;
using testing::FileContents;
using testing::FormAgainstSim;
using testing::kAvrFixtures;

struct Case {
  const char* name;
  bool blocks;
  bool menuItem;  // "Write Data (Eeprom)" rather than BitBtn1
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class EepromEndToEndTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (!fs::exists(eep)) GTEST_SKIP() << "no avr-gcc fixture at " << eep;
    fs::create_directories(dir / "state");
  }

  const fs::path eep = kAvrFixtures / "blinker.eep.hex";
  testing::TestFolder dir{"orovorirur-e2e"};
};

TEST_P(EepromEndToEndTest, EepFileIsWrittenVerifiedAndReadBack) {
  // The EEPROM held something else before.
  std::ofstream(dir / "state" / "eeprom.bin", std::ios::binary) << std::string(512, '\x33');
  std::vector<std::string> args{"--state", (dir / "state").string()};
  if (!GetParam().blocks) args.push_back("--no-block-support");
  FormAgainstSim run(args);
  ASSERT_TRUE(run.SimStarted());

  run.dialogs.open_files = {eep.string()};
  run.Run(run.form().OpenEepromFile1);
  ASSERT_EQ(run.form1().EepromImage.DataCount, 19);
  run.Run(GetParam().menuItem ? run.form().WriteEeprom1 : run.form().BitBtn1);
  run.Run(run.form().ReadEeprom1);
  run.dialogs.save_files = {(dir / "read.eep").string()};
  run.Run(run.form().SaveEepromRead1);
  run.Stop();

  // The data at its addresses; every other byte keeps what it held.
  std::string expected = FileContents(kAvrFixtures / "blinker.eeprom.bin");
  expected.resize(512, '\x33');
  EXPECT_EQ(FileContents(dir / "state" / "eeprom.bin"), expected);
  const auto& read = run.form1().eepromReadBytes;
  EXPECT_EQ(std::string(read.begin(), read.end()), expected);
  TCH_Hex saved;
  ASSERT_FALSE(saved.LoadFromFile(dir / "read.eep"));
  EXPECT_EQ(std::string(saved.Data.begin(), saved.Data.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, EepromEndToEndTest,
                         ::testing::Values(Case{"BitBtn1Blocks", true, false},
                                           Case{"BitBtn1Bytes", false, false},
                                           Case{"MenuItem", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orovorirur
