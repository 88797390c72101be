// Every chip command refuses a port that is not there before it sends a byte or asks for a file:
// one message, one outcome, nothing on the wire, the window free again.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "serialeeprom/SerialEepromFixture.h"
#include "support/ChipOpsHelpers.h"

namespace orovorirur {
namespace {

using testing::ChipItem;
using testing::FormFixture;

enum class PortFault {
  kOpenFails,      // the chosen device is gone
  kNoneChosen,     // the port list is empty
  kNothingPicked,  // the list has ports but none is picked
};

struct PortNotOpenedCase {
  const char* name;
  ChipItem chip;
  PortFault fault;
  Action MainWindowModel::*command;
};
void PrintTo(const PortNotOpenedCase& c, std::ostream* os) {
  *os << c.name;
}

class PortNotOpened : public ::testing::TestWithParam<PortNotOpenedCase> {};

TEST_P(PortNotOpened, SaysSoAndSendsNothing) {
  const PortNotOpenedCase& c = GetParam();
  auto f = testing::WithChip(c.chip);
  testing::LoadFlash(*f, testing::Pattern(10));
  testing::LoadEeprom(*f, testing::Pattern(10));
  switch (c.fault) {
    case PortFault::kOpenFails:
      f->port->FailOpensWith(ENOENT);
      break;
    case PortFault::kNoneChosen:
      f->form().cbPort.Clear();
      break;
    case PortFault::kNothingPicked:
      f->form().cbPort.SetItemIndex(-1);
      break;
  }

  (f->form().*c.command).Trigger();

  EXPECT_EQ(f->dialogs.messages, std::vector<std::string>{"Port not Opened"});
  EXPECT_EQ(f->form1->LastOutcome().kind, OutcomeKind::kPortNotOpened);
  EXPECT_TRUE(f->dialogs.open_requests.empty()) << "asked for a file first";
  EXPECT_TRUE(f->model.ReceivedBytes().empty());
  EXPECT_FALSE(f->form1->CommandRunning());
  EXPECT_TRUE(f->form().Form1.Enabled());
}

using testing::k24C02;
using testing::kATmega8;
constexpr PortFault kOpenFails = PortFault::kOpenFails;
constexpr PortFault kNoneChosen = PortFault::kNoneChosen;
constexpr PortFault kNothingPicked = PortFault::kNothingPicked;

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, PortNotOpened,
    ::testing::Values(
        PortNotOpenedCase{"ReadFlashButton", kATmega8, kOpenFails, &MainWindowModel::cbReadFl},
        PortNotOpenedCase{"ReadEepromMenu", kATmega8, kOpenFails, &MainWindowModel::ReadEeprom1},
        PortNotOpenedCase{"WriteEepromMenu", kATmega8, kOpenFails, &MainWindowModel::WriteEeprom1},
        PortNotOpenedCase{"WriteEepromButton", kATmega8, kOpenFails, &MainWindowModel::BitBtn1},
        PortNotOpenedCase{"VerifyEepromMenu", kATmega8, kOpenFails,
                          &MainWindowModel::VerifuProgramEeprom1},
        PortNotOpenedCase{"WriteAllButtonNoPorts", kATmega8, kNoneChosen,
                          &MainWindowModel::cbWriteAll},
        PortNotOpenedCase{"ReadAllButtonNoPorts", kATmega8, kNoneChosen,
                          &MainWindowModel::cbReadAll},
        PortNotOpenedCase{"SerialEepromWriteAllNonePicked", k24C02, kNothingPicked,
                          &MainWindowModel::WriteAll1},
        PortNotOpenedCase{"SerialEepromVerifyAllNonePicked", k24C02, kNothingPicked,
                          &MainWindowModel::VreifyAll1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orovorirur
