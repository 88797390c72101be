// Which port a run uses: --port, then OROVORIRUR_PORT, then the one USB serial device found in a
// fake /dev and /sys; none or several is for the user to settle.
#include "cli/PortChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "support/FakeSerialTree.h"
#include "support/TestFolder.h"

namespace orovorirur::cli {
namespace {

using orovorirur::testing::FakeSerialTree;
using orovorirur::testing::UsbAttributes;

const UsbAttributes kFtdi{"0403", "6001", "A50285BI", "FTDI", "FT232R USB UART"};
const UsbAttributes kCh340{"1a86", "7523", "", "", "USB Serial"};

enum class Plugged { kNothing, kFtdi, kFtdiWithoutUdev, kTwo };

struct ChoiceCase {
  const char* name;
  std::optional<std::string> option;
  const char* variable;
  Plugged plugged;
  std::string port;               // empty: a usage error
  std::vector<std::string> says;  // in the note, or in the error
};
void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.name;
}

class PortChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PortChoice, FollowsOptionThenVariableThenTheOnlyDevice) {
  const ChoiceCase& c = GetParam();
  orovorirur::testing::TestFolder folder;
  FakeSerialTree tree(folder.Path());
  const std::string ftdi_id = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  switch (c.plugged) {
    case Plugged::kNothing:
      tree.AddNode("ttyS0");
      break;
    case Plugged::kFtdi:
      tree.AddUsbTty("ttyUSB0", 1, kFtdi, ftdi_id);
      break;
    case Plugged::kFtdiWithoutUdev:
      tree.AddUsbTty("ttyUSB0", 1, kFtdi);
      break;
    case Plugged::kTwo:
      tree.AddUsbTty("ttyUSB0", 1, kFtdi, ftdi_id);
      tree.AddUsbTty("ttyUSB1", 2, kCh340, "usb-1a86_USB_Serial-if00-port0");
      break;
  }
  const auto chosen = ChoosePort(c.option, c.variable, FindUsbSerialDevices(tree.Root()));
  std::string said;
  if (const auto* port = std::get_if<ChosenPort>(&chosen)) {
    EXPECT_EQ(port->path, c.port);
    said = port->note;
  } else {
    EXPECT_EQ(c.port, "") << std::get<std::string>(chosen);
    said = std::get<std::string>(chosen);
  }
  for (const std::string& text : c.says) {
    EXPECT_NE(said.find(text), std::string::npos) << text << "\n" << said;
  }
  if (c.says.empty()) {
    EXPECT_EQ(said, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, PortChoice,
    ::testing::Values(
        ChoiceCase{
            "OptionFirst", "/dev/ttyACM7", "/dev/ttyUSB3", Plugged::kTwo, "/dev/ttyACM7", {}},
        ChoiceCase{"VariableWithoutOption",
                   std::nullopt,
                   "/dev/ttyUSB3",
                   Plugged::kTwo,
                   "/dev/ttyUSB3",
                   {}},
        ChoiceCase{"EmptyOptionAndVariableCountAsNotGiven",
                   "",
                   "",
                   Plugged::kFtdi,
                   "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                   {"using /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 "
                    "(/dev/ttyUSB0), the only USB serial device"}},
        ChoiceCase{"TheOnlyDeviceWithoutUdev",
                   std::nullopt,
                   nullptr,
                   Plugged::kFtdiWithoutUdev,
                   "/dev/ttyUSB0",
                   {"using /dev/ttyUSB0, the only USB serial device"}},
        ChoiceCase{"NoDevice",
                   std::nullopt,
                   nullptr,
                   Plugged::kNothing,
                   "",
                   {"no USB serial device found", "--port PATH", "OROVORIRUR_PORT=PATH",
                    "orovorirur-cli ports"}},
        ChoiceCase{"SeveralDevices",
                   std::nullopt,
                   nullptr,
                   Plugged::kTwo,
                   "",
                   {"2 USB serial devices found:\n"
                    "  /dev/ttyUSB1\tusb-1a86_USB_Serial-if00-port0\t1a86:7523\t-\tUSB Serial\n"
                    "  /dev/ttyUSB0\tusb-FTDI_FT232R_USB_UART_A50285BI-if00-port0\t0403:6001\t"
                    "A50285BI\tFTDI FT232R USB UART\n",
                    "--port PATH or OROVORIRUR_PORT=PATH"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortLine, SaysDashForWhatTheSystemDoesNotTell) {
  UsbSerialDevice bare;
  bare.path = bare.node = "/dev/ttyACM0";
  EXPECT_EQ(PortLine(bare), "/dev/ttyACM0\t-\t-\t-\t-");
}

}  // namespace
}  // namespace orovorirur::cli
