#include "comport/posix/DevicePorts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orovorirur {
namespace {

namespace fs = std::filesystem;

class PortListTest : public ::testing::Test {
 protected:
  PortListTest()
      : root(fs::temp_directory_path() / ("orovorirur-ports-" + std::to_string(::getpid()))) {
    fs::remove_all(root);
    fs::create_directories(root / "dev");
  }
  ~PortListTest() override { fs::remove_all(root); }
  void Device(const std::string& name) { std::ofstream(root / "dev" / name); }
  void UartType(const std::string& name, int type) {
    fs::create_directories(root / "sys/class/tty" / name);
    std::ofstream(root / "sys/class/tty" / name / "type") << type << "\n";
  }
  fs::path root;
};

TEST_F(PortListTest, ListsUsbAndRealUartsInNaturalOrderWithStableNamesFirst) {
  for (auto name : {"ttyUSB10", "ttyUSB9", "ttyACM0", "ttyS0", "ttyS1", "ttyS2", "tty1", "null"}) {
    Device(name);
  }
  UartType("ttyS0", 4);
  UartType("ttyS1", 0);  // registered but no UART behind it
  fs::create_directories(root / "dev/serial/by-id");
  std::ofstream(root / "dev/serial/by-id/usb-Zelmar_ISP-if00-port0");
  std::vector<std::string> list;
  FillPortList(list, root);
  EXPECT_EQ(list,
            (std::vector<std::string>{"/dev/serial/by-id/usb-Zelmar_ISP-if00-port0", "/dev/ttyUSB9",
                                      "/dev/ttyUSB10", "/dev/ttyACM0", "/dev/ttyS0"}));
}

TEST_F(PortListTest, UnreadableDevLeavesTheListEmpty) {
  std::vector<std::string> list;
  FillPortList(list, root / "missing");
  EXPECT_TRUE(list.empty());
}

TEST(PortNames, UsbSerialNamesAreRecognised) {
  EXPECT_TRUE(IsUsbSerialName("/dev/ttyUSB0"));
  EXPECT_TRUE(IsUsbSerialName("/dev/ttyACM3"));
  EXPECT_TRUE(IsUsbSerialName("/dev/serial/by-id/usb-x"));
  EXPECT_FALSE(IsUsbSerialName("/dev/ttyS0"));
  EXPECT_FALSE(IsUsbSerialName("/dev/pts/3"));
}

}  // namespace
}  // namespace orovorirur
