// An avr-gcc program's EEPROM data (.eep) written, verified and read back through the real
// TComPort and orovorirur-sim on a pseudo-terminal, by the menu item and by BitBtn1 on both paths.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "eventloop/RealTimeEventLoop.h"
#include "form/TForm1.h"
#include "sim/SimProcess.h"
#include "support/RecordingDialogs.h"

namespace orovorirur {
namespace {

namespace fs = std::filesystem;
using sim::testing::SimProcess;
using testing::RecordingDialogs;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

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
    eep = fs::path(OROVORIRUR_AVR_FIXTURE_DIR) / "blinker.eep.hex";
    if (!fs::exists(eep)) GTEST_SKIP() << "no avr-gcc fixture at " << eep;
    dir = fs::temp_directory_path() /
          ("orovorirur-e2e-eeprom-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(dir);
    fs::create_directories(dir / "state");
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path eep;
  fs::path dir;
};

TEST_P(EepromEndToEndTest, EepFileIsWrittenVerifiedAndReadBack) {
  // The EEPROM held something else before.
  std::ofstream(dir / "state" / "eeprom.bin", std::ios::binary) << std::string(512, '\x33');
  std::vector<std::string> args{"--state", (dir / "state").string()};
  if (!GetParam().blocks) args.push_back("--no-block-support");
  SimProcess sim(args);
  ASSERT_FALSE(sim.DevicePath().empty());
  RealTimeEventLoop loop;
  RecordingDialogs dialogs;
  TForm1Options options;
  options.port = sim.DevicePath();
  options.fill_port_list = [](std::vector<std::string>&) {};
  TForm1 form1(loop, dialogs, options);
  form1.FormCreate();

  dialogs.open_files = {eep.string()};
  form1.form.OpenEepromFile1.Trigger();
  ASSERT_EQ(form1.EepromImage.DataCount, 19);
  (GetParam().menuItem ? form1.form.WriteEeprom1 : form1.form.BitBtn1).Trigger();
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
  EXPECT_TRUE(form1.LastOutcome().Succeeded());
  form1.form.ReadEeprom1.Trigger();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(form1.port().Connected());
  dialogs.save_files = {(dir / "read.eep").string()};
  form1.form.SaveEepromRead1.Trigger();
  sim.Signal(SIGTERM);
  EXPECT_EQ(sim.WaitExit(), 0);

  // The data at its addresses, 0xFF over what the write covered past it, the old bytes beyond.
  std::string expected = ReadFile(fs::path(OROVORIRUR_AVR_FIXTURE_DIR) / "blinker.eeprom.bin");
  const std::size_t covered = GetParam().blocks && !GetParam().menuItem ? 128 : 20;
  expected.resize(covered, '\xFF');
  expected.resize(512, '\x33');
  EXPECT_EQ(ReadFile(dir / "state" / "eeprom.bin"), expected);
  EXPECT_EQ(std::string(form1.eepromReadBytes.begin(), form1.eepromReadBytes.end()), expected);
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
