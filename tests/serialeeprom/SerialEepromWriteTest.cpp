// "Write All" and "VerifyAll" for a 24Cxx: the image byte by byte into the chip, compared back.
#include <gtest/gtest.h>

#include <cstdio>

#include "serialeeprom/SerialEepromFixture.h"
#include "support/ChipOpsHelpers.h"

namespace orovorirur {
namespace {

using namespace std::chrono_literals;
using namespace testing;

std::string Bytes(std::initializer_list<std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// "0x0027".
std::string Hex4(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(address));
  return text;
}

TEST(SerialEepromWrite, A24C01GetsAHundredByteImageThenFFAndIsVerifiedWhole) {
  auto f = WithChip(k24C01);
  const auto image = Pattern(100);
  LoadFlash(*f, image);
  std::vector<std::string> captions;
  f->form().TForm3.Changed.Connect([&] {
    const std::string& caption = f->form().TForm3.Caption();
    if (captions.empty() || captions.back() != caption) captions.push_back(caption);
  });

  f->form().WriteAll1.Trigger();

  EXPECT_TRUE(f->dialogs.messages.empty()) << f->dialogs.messages.front();
  EXPECT_TRUE(f->form1->LastOutcome().Succeeded());
  const auto& commands = f->model.ReceivedCommands();
  ASSERT_EQ(commands.size(), 2 + 4 * 128u + 1);
  EXPECT_EQ(commands[0], "P");
  for (unsigned a = 0; a < 128; ++a) {
    ASSERT_EQ(commands[1 + 2 * a], AddressCommand(a)) << a;
    ASSERT_EQ(commands[2 + 2 * a], Bytes({'i', a < 100 ? image[a] : std::uint8_t{0xFF}})) << a;
  }
  EXPECT_EQ(commands[257], "P");
  for (unsigned a = 0; a < 128; ++a) {
    ASSERT_EQ(commands[258 + 2 * a], AddressCommand(a)) << a;
    ASSERT_EQ(commands[259 + 2 * a], "I") << a;
  }
  std::vector<std::uint8_t> expected = image;
  expected.resize(128, 0xFF);
  EXPECT_EQ(ChipBytes(*f), expected);
  // The programmer leaves programming mode before the port closes, as after every command.
  EXPECT_EQ(commands.back(), "L");
  EXPECT_FALSE(f->model.ProgrammingMode());
  EXPECT_FALSE(f->port->Connected());
  EXPECT_TRUE(f->form().cbPort.Enabled());
  EXPECT_EQ(captions, (std::vector<std::string>{"Write:24C01 Eeprom", "Verifu Eeprom:24C01"}));
  EXPECT_FALSE(f->form().TForm3.Visible());
  EXPECT_EQ(f->form().Gauge1.Percent(), 100);
}

// The value 0x3C at 0x0123: "A" 0x01 0x23 (0x0D back), then "i" and 0x3C (0x0D back).
TEST(SerialEepromWrite, AByteGoesToItsAddressHighByteFirst) {
  auto f = WithChip(k24C04);
  std::vector<std::uint8_t> image(0x124, 0x00);
  image[0x123] = 0x3C;
  LoadFlash(*f, image);
  f->form().WriteAll1.Trigger();
  ASSERT_TRUE(f->form1->LastOutcome().Succeeded());
  const std::string& wire = f->model.ReceivedBytes();
  EXPECT_NE(wire.find(Bytes({0x41, 0x01, 0x23, 0x69, 0x3C, 0x41, 0x01, 0x24, 0x69, 0xFF})),
            std::string::npos);
  EXPECT_NE(wire.find(Bytes({0x41, 0x01, 0x23, 0x49, 0x41, 0x01, 0x24, 0x49})), std::string::npos);
  EXPECT_EQ(f->model.SerialEepromChip().Bytes()[0x123], 0x3C);
}

TEST(SerialEepromWrite, EveryChipIsWrittenToItsLastAddress) {
  for (const ChipItem chip : {k24C01, k24C02, k24C04, k24C08, k24C16}) {
    auto f = WithChip(chip);
    const std::size_t size = static_cast<std::size_t>(SizeOf(chip));
    const auto image = Pattern(size, 3 + chip);
    LoadFlash(*f, image);
    f->form().WriteAll1.Trigger();
    EXPECT_TRUE(f->form1->LastOutcome().Succeeded()) << chip;
    EXPECT_EQ(ChipBytes(*f), image) << chip;
    EXPECT_EQ(f->model.ReceivedCommands().size(), 2 + 4 * size + 1) << chip;
    EXPECT_EQ(f->model.ReceivedCommands().back(), "L") << chip;
  }
}

TEST(SerialEepromVerify, ADifferentByteAtAddress300OfA24C04IsNamedInDecimal) {
  sim::SimOptions options;
  options.stuck_serial_eeprom_cell = sim::StuckCell{300, 0x00};
  auto f = WithChip(k24C04, options);
  const auto image = Pattern(512, 9);
  ASSERT_NE(image[300], 0x00);
  LoadFlash(*f, image);
  auto chip = f->model.SerialEepromChip().Bytes();
  std::copy(image.begin(), image.end(), chip.begin());

  f->form().VreifyAll1.Trigger();

  EXPECT_EQ(f->dialogs.messages, std::vector<std::string>{"24C04:\rRead Error !!300"});
  const Outcome& outcome = f->form1->LastOutcome();
  EXPECT_EQ(outcome.kind, OutcomeKind::kMismatch);
  EXPECT_EQ(outcome.address, 300u);
  // It stopped there, and left programming mode before closing the port.
  const auto& commands = f->model.ReceivedCommands();
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[commands.size() - 2], "I");
  EXPECT_EQ(commands.back(), "L");
  EXPECT_EQ(f->model.ReceivedCommands().size(), 1 + 2 * 301u + 1);
  EXPECT_FALSE(f->model.ProgrammingMode());
  EXPECT_FALSE(f->port->Connected());
  EXPECT_FALSE(f->form().TForm3.Visible());
}

TEST(SerialEepromVerify, AfterAWriteItsFailureIsTheCommandsAndNamesTheStep) {
  sim::SimOptions options;
  options.stuck_serial_eeprom_cell = sim::StuckCell{300, 0x00};
  auto f = WithChip(k24C04, options);
  LoadFlash(*f, Pattern(512, 9));
  f->form().WriteAll1.Trigger();
  EXPECT_EQ(f->dialogs.messages, std::vector<std::string>{"24C04:\rRead Error !!300"});
  EXPECT_EQ(f->form1->LastOutcome().kind, OutcomeKind::kMismatch);
  EXPECT_EQ(f->form1->LastOutcome().step, "verify");
  EXPECT_FALSE(f->port->Connected());
}

struct FailureCase {
  std::string name;
  ChipItem chip;
  std::string unanswered;  // the programmer's silence
  bool verify;             // VerifyAll, else Write All
  std::string message;
  OutcomeKind kind;
  std::optional<std::uint32_t> address;
  std::string detail_has;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class SerialEepromFailure : public ::testing::TestWithParam<FailureCase> {};

// Every failure leaves programming mode before the port closes, whatever stopped it.
TEST_P(SerialEepromFailure, ShowsItsMessageLeavesProgrammingModeAndClosesThePort) {
  const FailureCase& c = GetParam();
  sim::SimOptions options;
  options.unanswered_commands = c.unanswered;
  auto f = WithChip(c.chip, options);
  LoadFlash(*f, Pattern(50));
  (c.verify ? f->form().VreifyAll1 : f->form().WriteAll1).Trigger();
  EXPECT_EQ(f->dialogs.messages, std::vector<std::string>{c.message});
  EXPECT_EQ(f->form1->LastOutcome().kind, c.kind);
  EXPECT_EQ(f->form1->LastOutcome().address, c.address);
  EXPECT_NE(f->form1->LastOutcome().detail.find(c.detail_has), std::string::npos)
      << f->form1->LastOutcome().detail;
  EXPECT_EQ(f->model.ReceivedCommands().back(), "L");
  EXPECT_FALSE(f->port->Connected());
  EXPECT_TRUE(f->form().cbPort.Enabled());
  EXPECT_FALSE(f->form().TForm3.Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerialEepromFailure,
    ::testing::Values(
        FailureCase{"WriteByteUnanswered", k24C02, "i", false, "24C02:\rWrite Error !!",
                    OutcomeKind::kProgrammer, 0, "answered wrongly; nothing was written"},
        FailureCase{"WriteAddressUnanswered", k24C16, "A", false, "24C16:\rWrite Error !!",
                    OutcomeKind::kProgrammer, 0, "answered wrongly; nothing was written"},
        FailureCase{"WriteNotInProgrammingMode", k24C02, "P", false, "24C02:\rWrite Error !!",
                    OutcomeKind::kProgrammer, std::nullopt,
                    "did not acknowledge \"P\"; nothing was written"},
        // No address was reached: the message names address 0.
        FailureCase{"VerifyNotInProgrammingMode", k24C04, "P", true, "24C04:\rRead Error !!0",
                    OutcomeKind::kProgrammer, std::nullopt, "did not acknowledge \"P\""},
        FailureCase{"VerifyReadUnanswered", k24C08, "I", true, "24C08:\rRead Error !!0",
                    OutcomeKind::kProgrammer, 0, ""}),
    [](const auto& info) { return info.param.name; });

TEST(SerialEepromWrite, AWriteThatStoppedSaysHowFarTheChipIsWritten) {
  sim::SimOptions options;
  options.silent_after_bytes = 1 + 5 * 40;  // "P", then 40 addresses of 3 + 2 bytes
  auto f = WithChip(k24C02, options);
  LoadFlash(*f, Pattern(256));
  f->form().WriteAll1.Trigger();
  const Outcome& outcome = f->form1->LastOutcome();
  EXPECT_EQ(outcome.kind, OutcomeKind::kProgrammer);
  EXPECT_EQ(outcome.address, 40u);
  EXPECT_NE(outcome.detail.find("the chip is written up to 0x0027"), std::string::npos)
      << outcome.detail;
  EXPECT_EQ(outcome.step, "write");
}

// The stops before any transfer send nothing and close the port again.
struct RefusalCase {
  std::string name;
  ChipItem chip;
  std::size_t image_bytes;
  bool verify;
  std::vector<std::string> messages;
  OutcomeKind kind;
  std::string detail_has;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class SerialEepromRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SerialEepromRefusal, SendsNothingAndClosesThePort) {
  const RefusalCase& c = GetParam();
  auto f = WithChip(c.chip);
  if (c.image_bytes > 0) LoadFlash(*f, Pattern(c.image_bytes));
  SerialEepromOperations& operations = f->form1->serialEeprom();
  f->form1->form.lbReadData.Clear();
  const Outcome outcome = c.verify ? operations.cbVerifu24CXXClick() : operations.Write24CXXClick();
  EXPECT_EQ(f->dialogs.messages, c.messages);
  EXPECT_EQ(outcome.kind, c.kind);
  EXPECT_NE(outcome.detail.find(c.detail_has), std::string::npos) << outcome.detail;
  EXPECT_EQ(f->model.ReceivedBytes(), "");
  EXPECT_EQ(f->port->OpenCount(), 1);
  EXPECT_FALSE(f->port->Connected());
  EXPECT_TRUE(f->form().cbPort.Enabled());
  EXPECT_EQ(f->form().StatusBar.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerialEepromRefusal,
    ::testing::Values(
        RefusalCase{"WriteWithoutImage",
                    k24C02,
                    0,
                    false,
                    {"Hex Sise No Correct!!"},
                    OutcomeKind::kFile,
                    "the image is empty"},
        RefusalCase{"VerifyWithoutImage",
                    k24C16,
                    0,
                    true,
                    {"Hex Sise No Correct!!"},
                    OutcomeKind::kFile,
                    "the image is empty"},
        RefusalCase{"WriteForTheATmega8",
                    kATmega8,
                    100,
                    false,
                    {},
                    OutcomeKind::kUsage,
                    "no serial EEPROM"},
        RefusalCase{
            "VerifyForTheATmega8", kATmega8, 0, true, {}, OutcomeKind::kUsage, "no serial EEPROM"},
        RefusalCase{"WriteOfAnImageLargerThanTheChip",
                    k24C02,
                    300,
                    false,
                    {"24C02:\rThe image holds 300 bytes; the chip holds 256 !!"},
                    OutcomeKind::kFile,
                    "data at 0x0100..0x010F lies past the 24C02's 256 bytes"},
        RefusalCase{"VerifyOfAnImageLargerThanTheChip",
                    k24C01,
                    129,
                    true,
                    {"24C01:\rThe image holds 129 bytes; the chip holds 128 !!"},
                    OutcomeKind::kFile,
                    "data at 0x0080..0x0080 lies past the 24C01's 128 bytes"}),
    [](const auto& info) { return info.param.name; });

TEST(SerialEepromWrite, AStopRequestEndsItLeavesProgrammingModeAndSaysWhatIsWritten) {
  sim::SimOptions options;
  options.line_pacing = true;
  options.programming_delays = true;
  auto f = WithChip(k24C16, options);
  const auto image = Pattern(2048);
  LoadFlash(*f, image);
  f->loop.PostAfter(2s, [&] { f->form1->link().RequestStop(); });
  f->form().WriteAll1.Trigger();
  const Outcome& outcome = f->form1->LastOutcome();
  ASSERT_EQ(outcome.kind, OutcomeKind::kInterrupted);
  ASSERT_TRUE(outcome.address);
  ASSERT_GT(*outcome.address, 0u);
  ASSERT_LT(*outcome.address, 2048u);
  const auto chip = ChipBytes(*f);
  for (std::uint32_t a = 0; a < *outcome.address; ++a) ASSERT_EQ(chip[a], image[a]) << a;
  for (std::uint32_t a = *outcome.address; a < 2048; ++a) ASSERT_EQ(chip[a], 0xFF) << a;
  EXPECT_EQ(outcome.detail, "the chip is written up to " + Hex4(*outcome.address - 1));
  EXPECT_EQ(f->model.ReceivedCommands().back(), "L");
  EXPECT_FALSE(f->port->Connected());
}

}  // namespace
}  // namespace orovorirur
