// Finding USB serial adapters in a fake /dev and /sys laid out as udev and the kernel do.
#include "comport/UsbSerialDevices.h"

#include <gtest/gtest.h>

#include "support/FakeSerialTree.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

using testing::FakeSerialTree;
using testing::UsbAttributes;

const UsbAttributes kFtdi{"0403", "6001", "A50285BI", "FTDI", "FT232R USB UART"};
const UsbAttributes kCdc{"2341", "0043", "", "Arduino (www.arduino.cc)", "Uno"};

TEST(UsbSerialDevices, ByIdNamesComeWithTheirNodeAndUsbDevice) {
  testing::TestFolder folder;
  FakeSerialTree tree(folder.Path());
  tree.AddUsbTty("ttyUSB0", 2, kFtdi, "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  tree.AddUsbTty("ttyACM0", 3, kCdc, "usb-Arduino__www.arduino.cc__Uno-if00");
  tree.AddNode("ttyS0");

  const auto devices = FindUsbSerialDevices(tree.Root());
  ASSERT_EQ(devices.size(), 2u);
  const UsbSerialDevice& cdc = devices[0];
  EXPECT_EQ(cdc.path, "/dev/serial/by-id/usb-Arduino__www.arduino.cc__Uno-if00");
  EXPECT_EQ(cdc.node, "/dev/ttyACM0");
  EXPECT_EQ(cdc.vendor_id, "2341");
  EXPECT_EQ(cdc.product_id, "0043");
  EXPECT_EQ(cdc.serial, "");
  EXPECT_EQ(cdc.product, "Uno");
  const UsbSerialDevice& ftdi = devices[1];
  EXPECT_EQ(ftdi.path, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  EXPECT_EQ(ftdi.by_id, "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  EXPECT_EQ(ftdi.node, "/dev/ttyUSB0");
  EXPECT_EQ(ftdi.vendor_id, "0403");
  EXPECT_EQ(ftdi.product_id, "6001");
  EXPECT_EQ(ftdi.serial, "A50285BI");
  EXPECT_EQ(ftdi.manufacturer, "FTDI");
  EXPECT_EQ(ftdi.product, "FT232R USB UART");
}

// Without udev's links the nodes themselves are the candidates, in natural order.
TEST(UsbSerialDevices, WithoutByIdTheUsbAndAcmNodesAreListed) {
  testing::TestFolder folder;
  FakeSerialTree tree(folder.Path());
  tree.AddUsbTty("ttyUSB10", 4, kFtdi);
  tree.AddUsbTty("ttyUSB9", 5, kFtdi);
  tree.AddNode("ttyACM1");  // nothing in sysfs
  tree.AddNode("ttyS0");

  const auto devices = FindUsbSerialDevices(tree.Root());
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].path, "/dev/ttyUSB9");
  EXPECT_EQ(devices[0].node, "/dev/ttyUSB9");
  EXPECT_EQ(devices[0].by_id, "");
  EXPECT_EQ(devices[0].serial, "A50285BI");
  EXPECT_EQ(devices[1].path, "/dev/ttyUSB10");
  EXPECT_EQ(devices[2].path, "/dev/ttyACM1");
  EXPECT_EQ(devices[2].vendor_id, "");
}

TEST(UsbSerialDevices, NothingPluggedInFindsNothing) {
  testing::TestFolder folder;
  FakeSerialTree tree(folder.Path());
  tree.AddNode("ttyS0");
  tree.AddNode("tty1");
  EXPECT_TRUE(FindUsbSerialDevices(tree.Root()).empty());
  EXPECT_TRUE(FindUsbSerialDevices(folder.Path() / "missing").empty());
}

}  // namespace
}  // namespace orovorirur
