// The main window object's start-up state.
#include <gtest/gtest.h>

#include "eventloop/VirtualTimeEventLoop.h"
#include "form/TForm1.h"
#include "support/RecordingDialogs.h"
#include "support/ScriptedTransport.h"

namespace orovorirur {
namespace {

using testing::RecordingDialogs;
using testing::ScriptedTransport;

struct StartUpCase {
  std::string name;
  std::vector<std::string> present;
  std::optional<std::string> port_option;
  std::vector<std::string> expected_list;
  std::string expected_selection;
};

class StartUpPortTest : public ::testing::TestWithParam<StartUpCase> {};

TEST_P(StartUpPortTest, PortListAndInitialSelection) {
  const auto& c = GetParam();
  VirtualTimeEventLoop loop;
  RecordingDialogs dialogs;
  TForm1Options options;
  options.make_port = [](EventLoop& l) { return std::make_unique<ScriptedTransport>(l); };
  options.fill_port_list = [&](std::vector<std::string>& list) {
    list.insert(list.end(), c.present.begin(), c.present.end());
  };
  options.port = c.port_option;
  TForm1 form1(loop, dialogs, options);
  form1.FormCreate();
  EXPECT_EQ(form1.form.cbPort.Items(), c.expected_list);
  EXPECT_EQ(form1.form.cbPort.Text(), c.expected_selection);
  EXPECT_TRUE(dialogs.messages.empty()) << "start-up shows no messages";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpPortTest,
    ::testing::Values(
        StartUpCase{"FirstUsbDevice", {"/dev/ttyS0", "/dev/ttyUSB0"}, std::nullopt,
                    {"/dev/ttyS0", "/dev/ttyUSB0"}, "/dev/ttyUSB0"},
        StartUpCase{"FirstEntryWithoutUsb", {"/dev/ttyS0", "/dev/ttyS1"}, std::nullopt,
                    {"/dev/ttyS0", "/dev/ttyS1"}, "/dev/ttyS0"},
        StartUpCase{"PortOptionAddedAndSelected", {"/dev/ttyUSB0"}, "/tmp/orovorirur-sim",
                    {"/tmp/orovorirur-sim", "/dev/ttyUSB0"}, "/tmp/orovorirur-sim"},
        StartUpCase{"PortOptionAlreadyPresent", {"/dev/ttyUSB0", "/dev/ttyUSB1"}, "/dev/ttyUSB1",
                    {"/dev/ttyUSB0", "/dev/ttyUSB1"}, "/dev/ttyUSB1"},
        StartUpCase{"NoPortsAtAll", {}, std::nullopt, {}, ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orovorirur
