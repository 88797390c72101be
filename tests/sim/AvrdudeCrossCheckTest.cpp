// An independent client of the protocol, avrdude (-c avr910), programs a real ATmega8 program
// into orovorirur-sim and reads everything back: the simulated programmer must satisfy it too.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "SimProcess.h"
#include "support/AvrFixtures.h"
#include "support/FileContents.h"

namespace orovorirur::sim {
namespace {

namespace fs = std::filesystem;
using testing::SimProcess;

using orovorirur::testing::FileContents;
using orovorirur::testing::kAvrFixtures;

// `image` at the start of `memory`, erased bytes after it.
void ExpectImageThenErased(const std::string& memory, const std::string& image,
                           const std::string& what) {
  ASSERT_GE(memory.size(), image.size()) << what;
  EXPECT_TRUE(memory.compare(0, image.size(), image) == 0) << what << " differs from the image";
  EXPECT_EQ(memory.find_first_not_of('\xFF', image.size()), std::string::npos)
      << what << " has data past the image";
}

class AvrdudeCrossCheck : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (std::system("command -v avrdude > /dev/null 2>&1") != 0) {
      GTEST_SKIP() << "avrdude is not installed";
    }
    if (!fs::exists(kAvrFixtures / (GetParam() + ".hex")))
      GTEST_SKIP() << "no AVR fixtures (avr-gcc?)";
    dir_ = fs::temp_directory_path() /
           ("orovorirur-avrdude-" + std::to_string(::getpid()) + "-" + GetParam());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_, ignored);
  }

  // Runs avrdude on `device` with `operations`; its output goes to a log shown on failure.
  bool Avrdude(const std::string& device, const std::string& operations, const std::string& log) {
    const fs::path log_path = dir_ / log;
    const std::string command = "avrdude -c avr910 -p m8 -b 115200 -P '" + device + "' " +
                                operations + " > '" + log_path.string() + "' 2>&1";
    if (std::system(command.c_str()) == 0) return true;
    ADD_FAILURE() << command << "\n" << FileContents(log_path);
    return false;
  }
  std::string Quoted(const fs::path& path) const { return "'" + path.string() + "'"; }

  fs::path dir_;
};

TEST_P(AvrdudeCrossCheck, WritesVerifiesAndReadsBackFlashEepromFusesAndLock) {
  const fs::path state = dir_ / "state";
  const std::string flash_image = FileContents(kAvrFixtures / (GetParam() + ".flash.bin"));
  const std::string eeprom_image = FileContents(kAvrFixtures / (GetParam() + ".eeprom.bin"));
  ASSERT_FALSE(flash_image.empty());
  ASSERT_FALSE(eeprom_image.empty());
  {
    SimProcess sim({"--realtime", "--state", state.string()});
    ASSERT_FALSE(sim.DevicePath().empty());
    ASSERT_TRUE(Avrdude(sim.DevicePath(),
                        "-U flash:w:" + Quoted(kAvrFixtures / (GetParam() + ".hex")) + ":i" +
                            " -U eeprom:w:" + Quoted(kAvrFixtures / (GetParam() + ".eep.hex")) +
                            ":i" + " -U lfuse:w:0xE4:m -U hfuse:w:0xD1:m -U lock:w:0xFC:m",
                        "write.log"));
    ASSERT_TRUE(Avrdude(sim.DevicePath(),
                        "-U flash:r:" + Quoted(dir_ / "flash.bin") + ":r" +
                            " -U eeprom:r:" + Quoted(dir_ / "eeprom.bin") + ":r" +
                            " -U lfuse:r:" + Quoted(dir_ / "lfuse.txt") + ":h" +
                            " -U hfuse:r:" + Quoted(dir_ / "hfuse.txt") + ":h" +
                            " -U lock:r:" + Quoted(dir_ / "lock.txt") + ":h",
                        "read.log"));
    sim.Signal(SIGTERM);
    ASSERT_EQ(sim.WaitExit(), 0);
  }

  // What avrdude read back.
  ExpectImageThenErased(FileContents(dir_ / "flash.bin"), flash_image, "avrdude's flash read");
  ExpectImageThenErased(FileContents(dir_ / "eeprom.bin"), eeprom_image, "avrdude's EEPROM read");
  EXPECT_EQ(FileContents(dir_ / "lfuse.txt"), "0xe4\n");
  EXPECT_EQ(FileContents(dir_ / "hfuse.txt"), "0xd1\n");
  EXPECT_EQ(FileContents(dir_ / "lock.txt"), "0xfc\n");

  // What the simulated chip holds.
  const std::string flash = FileContents(state / "flash.bin");
  ASSERT_EQ(flash.size(), 8192u);
  ExpectImageThenErased(flash, flash_image, "the simulated flash");
  const std::string eeprom = FileContents(state / "eeprom.bin");
  ASSERT_EQ(eeprom.size(), 512u);
  ExpectImageThenErased(eeprom, eeprom_image, "the simulated EEPROM");
  EXPECT_EQ(FileContents(state / "fuses.txt"), "lfuse=0xE4\nhfuse=0xD1\nlock=0xFC\n");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AvrdudeCrossCheck, ::testing::Values("blinker", "crcbeacon"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace orovorirur::sim
