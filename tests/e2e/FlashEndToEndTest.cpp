// A real ATmega8 program written, verified and read back through the real TComPort and
// orovorirur-sim on a pseudo-terminal, on both transfer paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/FormAgainstSim.h"
#include "image/CH_Hex.h"
#include "support/IntelHex.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

namespace fs = std::filesystem;
using testing::FileContents;
using testing::FormAgainstSim;
using testing::kAvrFixtures;

class FlashEndToEndTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!fs::exists(program_hex)) GTEST_SKIP() << "no avr-gcc fixture at " << program_hex;
    fs::create_directories(dir / "state");
  }

  // Writes `hex` with "Write Program (Flash)", reads the flash back, stops the simulator and
  // returns the flash it saved.
  std::string WriteReadAndStop(const fs::path& hex, TCH_Hex& image) {
    std::vector<std::string> args{"--state", (dir / "state").string()};
    if (!GetParam()) args.push_back("--no-block-support");
    FormAgainstSim run(args);
    EXPECT_TRUE(run.SimStarted());
    run.dialogs.open_files = {hex.string()};
    run.Run(run.form().OpenFlashFile1);
    EXPECT_NE(run.form1().FlashImage.AddressWidth, 0);
    run.Run(run.form().WriteFlash1);
    EXPECT_TRUE(run.dialogs.questions.empty());
    run.Run(run.form().ReadFlash1);
    EXPECT_EQ(run.form().lbReadData.Lines().back(), "Live_ok");
    read_back = run.form1().flashReadBytes;
    image = run.form1().FlashImage;
    run.Stop();
    return FileContents(dir / "state" / "flash.bin");
  }

  const fs::path program_hex = kAvrFixtures / "blinker.hex";
  testing::TestFolder dir{"orovorirur-e2e"};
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
  const std::string program = FileContents(kAvrFixtures / "blinker.flash.bin");
  EXPECT_EQ(flash.substr(0, program.size()), program);
  EXPECT_EQ(std::string(read_back.begin(), read_back.end()), flash);
}

TEST_P(FlashEndToEndTest, FileWithAGapLandsAtItsAddresses) {
  // The program, then a table far above it: the gap between must read erased.
  std::string text = FileContents(program_hex);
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
