// The main window object's start-up state.
#include <gtest/gtest.h>

#include "comport/ComPort.h"
#include "eventloop/VirtualTimeEventLoop.h"
#include "form/TForm1.h"
#include "support/FormFixture.h"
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

INSTANTIATE_TEST_SUITE_P(Cases, StartUpPortTest,
                         ::testing::Values(StartUpCase{"FirstUsbDevice",
                                                       {"/dev/ttyS0", "/dev/ttyUSB0"},
                                                       std::nullopt,
                                                       {"/dev/ttyS0", "/dev/ttyUSB0"},
                                                       "/dev/ttyUSB0"},
                                           StartUpCase{"FirstEntryWithoutUsb",
                                                       {"/dev/ttyS0", "/dev/ttyS1"},
                                                       std::nullopt,
                                                       {"/dev/ttyS0", "/dev/ttyS1"},
                                                       "/dev/ttyS0"},
                                           StartUpCase{"PortOptionAddedAndSelected",
                                                       {"/dev/ttyUSB0"},
                                                       "/tmp/orovorirur-sim",
                                                       {"/tmp/orovorirur-sim", "/dev/ttyUSB0"},
                                                       "/tmp/orovorirur-sim"},
                                           StartUpCase{"PortOptionAlreadyPresent",
                                                       {"/dev/ttyUSB0", "/dev/ttyUSB1"},
                                                       "/dev/ttyUSB1",
                                                       {"/dev/ttyUSB0", "/dev/ttyUSB1"},
                                                       "/dev/ttyUSB1"},
                                           StartUpCase{"NoPortsAtAll", {}, std::nullopt, {}, ""}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orovorirur

namespace orovorirur {
namespace {

TEST(StartUp, ControlsStartAsTheProgramAlwaysDid) {
  testing::FormFixture f;
  auto& form = f.form();
  EXPECT_EQ(form.cbChip.Items(),
            (std::vector<std::string>{"ATmega8", "24C01", "24C02", "24C04", "24C08", "24C16"}));
  EXPECT_EQ(form.cbChip.Text(), "ATmega8");
  EXPECT_EQ(form.cbPort.Text(), testing::kSimPortName);
  for (const CheckBox* box : {&form.Bootsz1, &form.Bootsz0, &form.Spien}) {
    EXPECT_TRUE(box->Checked()) << box->Name();
  }
  for (const CheckBox* box :
       {&form.Bootrst, &form.Ckopt, &form.Eesave, &form.Rstdis, &form.Wdton, &form.LB1, &form.LB2,
        &form.BLB01, &form.BLB02, &form.BLB11, &form.BLB12, &form.CheckBox1}) {
    EXPECT_FALSE(box->Checked()) << box->Name();
  }
  EXPECT_EQ(form.cbCksel.Text(), "IntRCosc,Frequency 1MHz");
  EXPECT_EQ(form.cbStartUp.Text(), "Startup: 6 CK");
  EXPECT_EQ(form.cbBoden.Text(), "No Boden");
  EXPECT_EQ(f.form1->fuseOptions().ComposeFuseL(), 0xC1);
  EXPECT_EQ(f.form1->fuseOptions().ComposeFuseH(), 0xD9);
  EXPECT_EQ(f.form1->fuseOptions().ComposeLockByte(), 0xFF);
  EXPECT_FALSE(f.form1->link().Timer1().Enabled());
  EXPECT_FALSE(f.port->Connected());
  EXPECT_TRUE(form.cbPort.Enabled());
  EXPECT_FALSE(form.Rstdis.Enabled());
  EXPECT_FALSE(form.Spien.Enabled());
  EXPECT_EQ(form.TForm2.window.Caption(), "EditHex");
  EXPECT_EQ(form.TForm2.ListBox1.Lines(), std::vector<std::string>{""});
  EXPECT_EQ(form.TForm6.window.Caption(), "Eeprom");
  EXPECT_EQ(form.TForm6.ListBox1.Count(), 0);
  EXPECT_EQ(form.TForm3.Caption(), "Read Flash to Bufer");
  EXPECT_TRUE(f.model.ReceivedBytes().empty()) << "nothing is sent at start";
}

TEST(StartUp, TheTransportRunsAt115200EightNoneOne) {
  VirtualTimeEventLoop loop;
  testing::RecordingDialogs dialogs;
  TForm1Options options;
  options.fill_port_list = [](std::vector<std::string>&) {};
  TForm1 form1(loop, dialogs, options);
  form1.FormCreate();
  const Transport& port = form1.port();
  EXPECT_NE(dynamic_cast<const TComPort*>(&port), nullptr) << "the real port by default";
  EXPECT_EQ(port.ComProp.BitRate(), 115200u);
  EXPECT_EQ(port.ComProp.DataBits(), 8);
  EXPECT_EQ(port.ComProp.Parity, ptNONE);
  EXPECT_EQ(port.ComProp.Stopbits, sb1BITS);
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(form1.form.cbPort.Text(), "");
}

TEST(StartUp, NestedCommandsAreRefusedWithABeep) {
  testing::FormFixture f;
  int runs = 0;
  f.dialogs.answers = {Answer::kYes};
  // The erase command pumps the event loop; a click arriving meanwhile must not start another.
  f.loop.PostAfter(std::chrono::milliseconds(20), [&] {
    f.form().cbErase.Trigger();
    ++runs;
  });
  f.form().EraseChip1.Trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(f.dialogs.beeps, 1);
  EXPECT_EQ(f.dialogs.questions.size(), 1u);
  EXPECT_FALSE(f.form1->CommandRunning());
}

TEST(StartUp, ACommandThatFailsWithAnErrorDoesNotLockOutTheNext) {
  testing::FormFixture f;
  f.dialogs.fail_next_question = true;
  EXPECT_THROW(f.form().EraseChip1.Trigger(), std::runtime_error);
  EXPECT_FALSE(f.form1->CommandRunning());
  f.dialogs.answers = {Answer::kYes};
  f.form().EraseChip1.Trigger();
  EXPECT_EQ(f.dialogs.questions.size(), 2u);
  EXPECT_EQ(f.dialogs.beeps, 0);
  EXPECT_EQ(f.CommandsAfterHandshake(), (std::vector<std::string>{"e", "L"}));
}

}  // namespace
}  // namespace orovorirur
