// Saving what the last flash read returned, as Intel HEX or raw bytes.
#include "chipops/SaveFlashRead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "image/CH_Hex.h"
#include "image/IntelHexWriter.h"
#include "support/FormFixture.h"
#include "support/IntelHex.h"

namespace orovorirur {
namespace {

namespace fs = std::filesystem;

class SaveFlashReadTest : public ::testing::Test {
 protected:
  SaveFlashReadTest()
      : dir(fs::temp_directory_path() / ("orovorirur-flashread-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
  }
  ~SaveFlashReadTest() override { fs::remove_all(dir); }
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir;
};

TEST_F(SaveFlashReadTest, HexFilesReloadToTheSameBytesAndOtherNamesGetRawBytes) {
  const auto bytes = testing::Pattern(8192);
  ASSERT_FALSE(SaveFlashBytes(dir / "read.hex", bytes));
  TCH_Hex image;
  ASSERT_FALSE(image.LoadFromFile(dir / "read.hex"));
  ASSERT_EQ(image.DataCount, 8192);
  EXPECT_EQ(image.Data, bytes);
  ASSERT_FALSE(SaveFlashBytes(dir / "read.bin", bytes));
  EXPECT_EQ(Contents(dir / "read.bin"), std::string(bytes.begin(), bytes.end()));
}

TEST_F(SaveFlashReadTest, IntelHexTextHasSixteenByteRecordsAndAnEndRecord) {
  const std::vector<std::uint8_t> bytes{0x0C, 0x94, 0x2A, 0x00};
  EXPECT_EQ(IntelHexText(bytes), ":040000000C942A0032\n:00000001FF\n");
}

TEST_F(SaveFlashReadTest, MenuCommandAsksBeforeReplacingAndSaysWhenNothingWasRead) {
  testing::FormFixture f;
  f.form().SaveFlashRead1.Trigger();
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{kNothingReadYet});
  f.form().ReadFlash1.Trigger();
  const fs::path target = dir / "existing.bin";
  std::ofstream(target) << "keep me";
  f.dialogs.save_files = {target.string(), target.string()};
  f.dialogs.answers = {Answer::kNo, Answer::kYes};
  f.form().SaveFlashRead1.Trigger();
  EXPECT_EQ(Contents(target), "keep me");
  f.form().SaveFlashRead1.Trigger();
  EXPECT_EQ(Contents(target).size(), 8192u);
  EXPECT_EQ(f.dialogs.save_requests.back().filter, kFlashReadFilter);
}

TEST(DevicePanel, ConnectsReadsSignatureAndCalibrationAndLeaves) {
  testing::FormFixture f;
  f.form1->connection().ReadDevicePanel();
  EXPECT_EQ(f.form().Signature.Text(), " 07 93 1E");
  EXPECT_EQ(f.form().Calibration.Text(), "0xA7");
  EXPECT_EQ(f.Log().back(), "Live_ok");
  EXPECT_FALSE(f.port->Connected());
  EXPECT_TRUE(f.dialogs.messages.empty());
}

}  // namespace
}  // namespace orovorirur
