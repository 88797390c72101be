#include "sim/server/StateFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace orovorirur::sim {
namespace {

namespace fs = std::filesystem;

class StateFilesTest : public ::testing::Test {
 protected:
  StateFilesTest()
      : dir(fs::temp_directory_path() /
            ("orovorirur-state-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir);
  }
  ~StateFilesTest() override { fs::remove_all(dir); }
  void Write(const std::string& name, const std::string& contents) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << contents;
  }

  fs::path dir;
};

TEST_F(StateFilesTest, SaveThenLoadGivesTheSameMemories) {
  ProgrammerModel saved({.serial_eeprom = SerialEepromSize::k24C01});
  saved.Chip().Flash()[0] = 0x12;
  saved.Chip().Flash()[8191] = 0x34;
  saved.Chip().Eeprom()[511] = 0x56;
  saved.SerialEepromChip().Bytes()[127] = 0x78;
  saved.Chip().SetLowFuse(0x3F);
  saved.Chip().SetHighFuse(0xC1);
  saved.Chip().SetLock(0xFE);
  SaveState(dir / "nested", saved);
  SaveState(dir / "nested", saved);  // over an earlier save

  ProgrammerModel loaded({.serial_eeprom = SerialEepromSize::k24C01});
  EXPECT_TRUE(LoadState(dir / "nested", loaded).empty());
  EXPECT_TRUE(std::ranges::equal(loaded.Chip().Flash(), saved.Chip().Flash()));
  EXPECT_TRUE(std::ranges::equal(loaded.Chip().Eeprom(), saved.Chip().Eeprom()));
  EXPECT_TRUE(
      std::ranges::equal(loaded.SerialEepromChip().Bytes(), saved.SerialEepromChip().Bytes()));
  EXPECT_EQ(loaded.Chip().LowFuse(), 0x3F);
  EXPECT_EQ(loaded.Chip().HighFuse(), 0xC1);
  EXPECT_EQ(loaded.Chip().Lock(), 0xFE);
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir / "nested")) {
    ++files;
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
  }
  EXPECT_EQ(files, 4u);
}

TEST_F(StateFilesTest, EverySerialEepromSizeKeepsItsBytes) {
  for (const auto size :
       {SerialEepromSize::k24C01, SerialEepromSize::k24C02, SerialEepromSize::k24C04,
        SerialEepromSize::k24C08, SerialEepromSize::k24C16}) {
    ProgrammerModel saved({.serial_eeprom = size});
    auto bytes = saved.SerialEepromChip().Bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
    SaveState(dir, saved);
    std::ifstream file(dir / kSerialEepromFile, std::ios::binary);
    const std::string on_disk{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(on_disk.size(), static_cast<std::size_t>(size));

    ProgrammerModel loaded({.serial_eeprom = size});
    EXPECT_TRUE(LoadState(dir, loaded).empty());
    EXPECT_TRUE(std::ranges::equal(loaded.SerialEepromChip().Bytes(), bytes))
        << static_cast<std::size_t>(size);
  }
}

TEST_F(StateFilesTest, AMissingDirectoryIsAFreshChip) {
  ProgrammerModel model;
  EXPECT_TRUE(LoadState(dir / "absent", model).empty());
  EXPECT_EQ(model.Chip().Flash()[0], 0xFF);
  EXPECT_EQ(model.Chip().LowFuse(), 0xE1);
}

TEST_F(StateFilesTest, WrongSizesAndBadLinesAreReportedAndLeftOut) {
  Write(kFlashFile, std::string(100, '\0'));
  Write(kEepromFile, std::string(512, '\x42'));
  Write(kSerialEepromFile, std::string(256, '\0'));  // from a 24C02 session; this is a 24C16
  Write(kFusesFile, "lfuse=0x3F\r\nhfuse=0x1D9\nlock=12\nbogus\n\n");
  ProgrammerModel model;
  const auto warnings = LoadState(dir, model);
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_NE(warnings[0].find("100 bytes instead of 8192"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("256 bytes instead of 2048"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[2].find("hfuse=0x1D9"), std::string::npos) << warnings[2];
  EXPECT_NE(warnings[3].find("bogus"), std::string::npos) << warnings[3];
  EXPECT_EQ(model.Chip().Flash()[0], 0xFF);
  EXPECT_EQ(model.Chip().Eeprom()[0], 0x42);
  EXPECT_EQ(model.SerialEepromChip().Bytes()[0], 0xFF);
  EXPECT_EQ(model.Chip().LowFuse(), 0x3F);
  EXPECT_EQ(model.Chip().HighFuse(), 0xD9);
  EXPECT_EQ(model.Chip().Lock(), 0xCC);  // decimal 12, with the two unused bits reading 1
}

}  // namespace
}  // namespace orovorirur::sim
