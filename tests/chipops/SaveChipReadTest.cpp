// Saving what the last flash or EEPROM read returned, as Intel HEX or raw bytes.
#include "chipops/SaveChipRead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image/CH_Hex.h"
#include "image/IntelHexWriter.h"
#include "support/FileContents.h"
#include "support/FormFixture.h"
#include "support/IntelHex.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

namespace fs = std::filesystem;

class SaveChipReadTest : public ::testing::Test {
 protected:
  testing::TestFolder dir;
};

TEST_F(SaveChipReadTest, HexFilesReloadToTheSameBytesAndOtherNamesGetRawBytes) {
  const auto bytes = testing::Pattern(8192);
  for (const char* name : {"read.hex", "read.EEP"}) {
    ASSERT_FALSE(SaveReadBytes(dir / name, bytes));
    TCH_Hex image;
    ASSERT_FALSE(image.LoadFromFile(dir / name));
    ASSERT_EQ(image.DataCount, 8192) << name;
    EXPECT_EQ(image.Data, bytes) << name;
  }
  ASSERT_FALSE(SaveReadBytes(dir / "read.bin", bytes));
  EXPECT_EQ(testing::FileContents(dir / "read.bin"), std::string(bytes.begin(), bytes.end()));
}

TEST_F(SaveChipReadTest, IntelHexTextHasSixteenByteRecordsAndAnEndRecord) {
  const std::vector<std::uint8_t> bytes{0x0C, 0x94, 0x2A, 0x00};
  EXPECT_EQ(IntelHexText(bytes), ":040000000C942A0032\n:00000001FF\n");
}

TEST_F(SaveChipReadTest, MenuCommandAsksBeforeReplacingAndSaysWhenNothingWasRead) {
  testing::FormFixture f;
  f.form().SaveFlashRead1.Trigger();
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{kNothingReadYet});
  f.form().ReadFlash1.Trigger();
  const fs::path target = dir / "existing.bin";
  std::ofstream(target) << "keep me";
  f.dialogs.save_files = {target.string(), target.string()};
  f.dialogs.answers = {Answer::kNo, Answer::kYes};
  f.form().SaveFlashRead1.Trigger();
  EXPECT_EQ(testing::FileContents(target), "keep me");
  f.form().SaveFlashRead1.Trigger();
  EXPECT_EQ(testing::FileContents(target).size(), 8192u);
  EXPECT_EQ(f.dialogs.save_requests.back().filter, "intel16(*.hex)|*.hex|bin(*.bin)|*.bin");
}

// The EEPROM's save keeps the last whole read, and offers .eep first.
TEST_F(SaveChipReadTest, EepromReadIsSavedAsTheEepromHoldsIt) {
  testing::FormFixture f;
  f.form().SaveEepromRead1.Trigger();
  EXPECT_EQ(f.dialogs.messages,
            std::vector<std::string>{
                "Nothing to save: read the EEPROM first (Command > Read Data (Eeprom))."});
  EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kUsage);
  const auto eeprom = testing::Pattern(512, 3);
  std::copy(eeprom.begin(), eeprom.end(), f.model.Chip().Eeprom().begin());
  f.form().ReadEeprom1.Trigger();
  f.dialogs.save_files = {(dir / "eeprom.eep").string(), (dir / "eeprom.bin").string()};
  f.form().SaveEepromRead1.Trigger();
  f.form().SaveEepromRead1.Trigger();
  EXPECT_EQ(f.dialogs.save_requests.back().filter,
            "eep(*.eep)|*.eep|intel16(*.hex)|*.hex|bin(*.bin)|*.bin");
  EXPECT_EQ(f.dialogs.save_requests.back().filter_index, 1);
  EXPECT_EQ(testing::FileContents(dir / "eeprom.bin"), std::string(eeprom.begin(), eeprom.end()));
  TCH_Hex image;
  ASSERT_FALSE(image.LoadFromFile(dir / "eeprom.eep"));
  EXPECT_EQ(image.Data, eeprom);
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
