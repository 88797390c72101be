// A real ATmega8 program written, verified and read back through the real TComPort and
// orovorirur-sim on a pseudo-terminal, on both transfer paths.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "eventloop/RealTimeEventLoop.h"
#include "form/TForm1.h"
#include "image/CH_Hex.h"
#include "sim/SimProcess.h"
#include "support/IntelHex.h"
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

class FlashEndToEndTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    program_hex = fs::path(OROVORIRUR_AVR_FIXTURE_DIR) / "blinker.hex";
    if (!fs::exists(program_hex)) GTEST_SKIP() << "no avr-gcc fixture at " << program_hex;
    dir = fs::temp_directory_path() /
          ("orovorirur-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(dir);
    fs::create_directories(dir / "state");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes `hex` with "Write Program (Flash)", reads the flash back, stops the simulator and
  // returns the flash it saved.
  std::string WriteReadAndStop(const fs::path& hex, TCH_Hex& image) {
    std::vector<std::string> args{"--state", (dir / "state").string()};
    if (!GetParam()) args.push_back("--no-block-support");
    SimProcess sim(args);
    EXPECT_FALSE(sim.DevicePath().empty());
    RealTimeEventLoop loop;
    RecordingDialogs dialogs;
    TForm1Options options;
    options.port = sim.DevicePath();
    options.fill_port_list = [](std::vector<std::string>&) {};
    TForm1 form1(loop, dialogs, options);
    form1.FormCreate();
    dialogs.open_files = {hex.string()};
    form1.form.OpenFlashFile1.Trigger();
    EXPECT_NE(form1.FlashImage.AddressWidth, 0);
    form1.form.WriteFlash1.Trigger();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
    EXPECT_TRUE(dialogs.questions.empty());
    form1.form.ReadFlash1.Trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(form1.port().Connected());
    EXPECT_EQ(form1.form.lbReadData.Lines().back(), "Live_ok");
    read_back = form1.flashReadBytes;
    image = form1.FlashImage;
    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.WaitExit(), 0);
    return ReadFile(dir / "state" / "flash.bin");
  }

  fs::path program_hex;
  fs::path dir;
  std::vector<std::uint8_t> read_back;
};

void ExpectImageAtItsAddresses(const std::string& flash, const TCH_Hex& image) {
  ASSERT_EQ(flash.size(), 8192u);
  for (int i = 0; i < 8192; ++i) {
    ASSERT_EQ(static_cast<std::uint8_t>(flash[i]), image.ByteAt(i + 1)) << "byte " << i;
  }
}

TEST_P(FlashEndToEndTest, AvrGccProgramRoundTrips) {
  TCH_Hex image;
  const std::string flash = WriteReadAndStop(program_hex, image);
  ExpectImageAtItsAddresses(flash, image);
  const std::string program = ReadFile(fs::path(OROVORIRUR_AVR_FIXTURE_DIR) / "blinker.flash.bin");
  EXPECT_EQ(flash.substr(0, program.size()), program);
  EXPECT_EQ(std::string(read_back.begin(), read_back.end()), flash);
}

TEST_P(FlashEndToEndTest, FileWithAGapLandsAtItsAddresses) {
  // The program, then a table far above it: the gap between must read erased.
  std::string text = ReadFile(program_hex);
  text = text.substr(0, text.find(":00000001FF"));
  text += testing::IntelHex(testing::Pattern(100), 0x1800);
  const fs::path hex = dir / "gap.hex";
  std::ofstream(hex) << text;
  TCH_Hex image;
  const std::string flash = WriteReadAndStop(hex, image);
  ExpectImageAtItsAddresses(flash, image);
  EXPECT_EQ(static_cast<std::uint8_t>(flash[0x1000]), 0xFF);
  EXPECT_EQ(static_cast<std::uint8_t>(flash[0x1800]), testing::Pattern(100)[0]);
}

INSTANTIATE_TEST_SUITE_P(Paths, FlashEndToEndTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Blocks" : "Words"; });

}  // namespace
}  // namespace orovorirur
