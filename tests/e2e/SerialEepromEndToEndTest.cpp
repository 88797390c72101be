// Every 24Cxx size through the real TComPort and orovorirur-sim on a pseudo-terminal: a file
// written and read back, the read saved, and the saved .bin written to a fresh chip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/FormAgainstSim.h"
#include "support/IntelHex.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

namespace fs = std::filesystem;
using testing::FileContents;
using testing::FormAgainstSim;

struct ChipCase {
  int item;              // in cbChip
  const char* sim_size;  // orovorirur-sim --24c
  std::size_t bytes;
};
void PrintTo(const ChipCase& c, std::ostream* os) {
  *os << "24C" << c.sim_size;
}

// One run of the program with `chip` selected, against a simulator that keeps its memories in
// `state`.
class Session : public FormAgainstSim {
 public:
  Session(const ChipCase& chip, const fs::path& state)
      : FormAgainstSim({"--24c", chip.sim_size, "--state", state.string()}) {
    form().cbChip.UserSelect(chip.item);
  }
};

class SerialEepromEndToEnd : public ::testing::TestWithParam<ChipCase> {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "first");
    fs::create_directories(dir / "second");
  }
  testing::TestFolder dir{"orovorirur-e2e"};
};

TEST_P(SerialEepromEndToEnd, AReadSavedAsBinClonesTheChip) {
  const ChipCase& chip = GetParam();
  // A file a little shorter than the chip: the write fills the rest with 0xFF.
  const auto bytes = testing::Pattern(chip.bytes - 7, static_cast<unsigned>(chip.bytes));
  const fs::path hex = dir / "image.hex";
  std::ofstream(hex) << testing::IntelHex(bytes);
  std::string expected(bytes.begin(), bytes.end());
  expected.resize(chip.bytes, '\xFF');
  const fs::path saved = dir / "saved.bin";
  {
    Session first(chip, dir / "first");
    first.dialogs.open_files = {hex.string()};
    first.Run(first.form1().form.OpenFlashFile1);
    first.Run(first.form1().form.WriteAll1);
    first.Run(first.form1().form.ReadAll1);
    const auto& read = first.form1().serialEepromBuffer;
    EXPECT_EQ(std::string(read.begin(), read.end()), expected);
    // The listing, and the programmer leaving programming mode.
    EXPECT_EQ(first.form1().form.lbReadData.Count(), static_cast<int>(chip.bytes / 16) + 1);
    EXPECT_EQ(first.form1().form.lbReadData.Lines().back(), "Live_ok");
    first.dialogs.save_files = {saved.string()};
    first.Run(first.form1().form.SaveAsFile1);
    first.Stop();
  }
  EXPECT_EQ(FileContents(saved), expected);
  EXPECT_EQ(FileContents(dir / "first" / "24cxx.bin"), expected);
  {
    Session second(chip, dir / "second");
    second.dialogs.open_files = {saved.string()};
    second.Run(second.form1().form.OpenFlashFile1);
    EXPECT_EQ(second.form1().form.TForm2.window.Caption(), "EditHex File format: Bin");
    EXPECT_EQ(second.form1().FlashImage.DataCount, static_cast<std::int32_t>(chip.bytes));
    second.Run(second.form1().form.WriteAll1);
    second.Stop();
  }
  EXPECT_EQ(FileContents(dir / "second" / "24cxx.bin"), expected);
}

INSTANTIATE_TEST_SUITE_P(Chips, SerialEepromEndToEnd,
                         ::testing::Values(ChipCase{1, "01", 128}, ChipCase{2, "02", 256},
                                           ChipCase{3, "04", 512}, ChipCase{4, "08", 1024},
                                           ChipCase{5, "16", 2048}),
                         [](const auto& info) { return "24C" + std::string(info.param.sim_size); });

}  // namespace
}  // namespace orovorirur
