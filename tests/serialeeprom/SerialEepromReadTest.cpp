// "ReadAll" for a 24Cxx: the whole chip into the buffer and the log, and "Save File As".
#include <gtest/gtest.h>

#include "image/CH_Hex.h"

#include "serialeeprom/SerialEepromFixture.h"
#include "support/FileContents.h"
#include "support/TestFolder.h"

namespace orovorirur {
namespace {

using namespace std::chrono_literals;
using namespace testing;

TEST(SerialEepromRead, A24C02GivesSixteenLinesAndItsBytes) {
  auto f = WithChip(k24C02);
  auto chip = f->model.SerialEepromChip().Bytes();
  for (std::size_t a = 0; a < 256; ++a) chip[a] = static_cast<std::uint8_t>(255 - a);
  for (std::uint8_t k = 0; k < 16; ++k) chip[0x10 + k] = static_cast<std::uint8_t>(0x41 + k);
  f->form().lbReadData.Add("before");

  f->form().ReadAll1.Trigger();

  EXPECT_TRUE(f->dialogs.messages.empty());
  EXPECT_TRUE(f->form1->LastOutcome().Succeeded());
  const auto log = f->Log();
  ASSERT_EQ(log.size(), 17u);
  EXPECT_EQ(log[16], "Live_ok");
  EXPECT_EQ(log[1], " 0010: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 ABCDEFGHIJKLMNOP");
  EXPECT_EQ(log[1].size(), 71u);
  for (std::size_t i = 0; i < 16; ++i) {
    char address[8];
    std::snprintf(address, sizeof address, " %04zX:", 16 * i);
    EXPECT_EQ(log[i].rfind(address, 0), 0u) << log[i];
  }
  // 0xFF..0xF0: Cyrillic letters in the character part (two bytes each in UTF-8).
  EXPECT_EQ(log[0].substr(0, 55), " 0000: FF FE FD FC FB FA F9 F8 F7 F6 F5 F4 F3 F2 F1 F0 ");
  EXPECT_EQ(log[0].substr(55), "яюэьыъщшчцхфутср");
  // Values up to 0x1F show as full stops.
  EXPECT_EQ(log[15].substr(55), "................");
  EXPECT_EQ(f->form1->serialEepromBuffer, ChipBytes(*f));
  const auto& commands = f->model.ReceivedCommands();
  ASSERT_EQ(commands.size(), 1 + 2 * 256u + 1);
  EXPECT_EQ(commands[0], "P");
  for (unsigned a = 0; a < 256; ++a) {
    ASSERT_EQ(commands[1 + 2 * a], AddressCommand(a));
    ASSERT_EQ(commands[2 + 2 * a], "I");
  }
  // The programmer leaves programming mode before the port closes, as after every command.
  EXPECT_EQ(commands.back(), "L");
  EXPECT_FALSE(f->model.ProgrammingMode());
  EXPECT_FALSE(f->port->Connected());
  EXPECT_FALSE(f->form().TForm3.Visible());
  EXPECT_EQ(f->form().TForm3.Caption(), "Read: 24C02 Eeprom");
}

TEST(SerialEepromRead, EveryChipIsReadToItsLastAddress) {
  for (const ChipItem chip : {k24C01, k24C02, k24C04, k24C08, k24C16}) {
    auto f = WithChip(chip);
    const auto bytes = Pattern(static_cast<std::size_t>(SizeOf(chip)), chip);
    std::copy(bytes.begin(), bytes.end(), f->model.SerialEepromChip().Bytes().begin());
    f->form().cbReadAll.Trigger();
    EXPECT_EQ(f->form1->serialEepromBuffer, bytes) << chip;
    EXPECT_EQ(f->Log().size(), bytes.size() / 16 + 1) << chip;  // and "Live_ok"
    EXPECT_EQ(f->form().Gauge1.Percent(), 100) << chip;
  }
}

// The gauge moves once per 32 addresses and is full after address 95 of a 24C01.
TEST(SerialEepromRead, TheGaugeOfA24C01IsFullAfterAddress95) {
  auto f = WithChip(k24C01);
  struct Step {
    int progress;
    int percent;
    std::size_t bytes_read;
  };
  std::vector<Step> steps;
  f->form().Gauge1.Changed.Connect([&] {
    steps.push_back({f->form().Gauge1.Progress(), f->form().Gauge1.Percent(),
                     f->form1->serialEepromBuffer.size()});
  });
  f->form().ReadAll1.Trigger();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(f->form().Gauge1.MaxValue(), 127);
  EXPECT_EQ(steps[0].progress, 63);
  EXPECT_EQ(steps[0].percent, 49);
  EXPECT_EQ(steps[0].bytes_read, 32u);
  EXPECT_EQ(steps[1].percent, 74);
  EXPECT_EQ(steps[2].progress, 127);
  EXPECT_EQ(steps[2].percent, 100);
  EXPECT_EQ(steps[2].bytes_read, 96u);
}

TEST(SerialEepromRead, ASilentProgrammerKeepsWhatWasReadAndLeavesProgrammingMode) {
  sim::SimOptions options;
  options.unanswered_commands = "I";
  auto f = WithChip(k24C02, options);
  f->form().ReadAll1.Trigger();
  EXPECT_EQ(f->dialogs.messages, std::vector<std::string>{"24C02:\rRead Error !!"});
  EXPECT_EQ(f->form1->LastOutcome().kind, OutcomeKind::kProgrammer);
  EXPECT_EQ(f->form1->LastOutcome().address, 0u);
  EXPECT_EQ(f->Log(), std::vector<std::string>{"Live_ok"});
  EXPECT_FALSE(f->port->Connected());
  EXPECT_FALSE(f->form().TForm3.Visible());
}

TEST(SerialEepromRead, AFailurePartWayKeepsTheBytesAndLinesBeforeIt) {
  sim::SimOptions options;
  options.silent_after_bytes = 1 + 4 * 20;  // "P", then 20 addresses of "A" hi lo and "I"
  auto f = WithChip(k24C02, options);
  f->form().ReadAll1.Trigger();
  EXPECT_EQ(f->dialogs.messages, std::vector<std::string>{"24C02:\rRead Error !!"});
  EXPECT_EQ(f->form1->LastOutcome().address, 20u);
  EXPECT_EQ(f->form1->serialEepromBuffer, std::vector<std::uint8_t>(20, 0xFF));
  ASSERT_EQ(f->Log().size(), 1u);
  EXPECT_EQ(f->Log()[0].substr(0, 6), " 0000:");
}

TEST(SerialEepromRead, APortThatDoesNotOpenAsksWhetherItIsOpened) {
  auto f = WithChip(k24C02);
  f->form().cbPort.SetItemIndex(-1);
  f->form().ReadAll1.Trigger();
  EXPECT_EQ(f->dialogs.messages, std::vector<std::string>{"Port is not opened ?"});
  EXPECT_EQ(f->form1->LastOutcome().kind, OutcomeKind::kPortNotOpened);
}

TEST(SerialEepromRead, TheATmega8HasNoSerialEepromToRead) {
  auto f = WithChip(k24C02);
  f->form().cbChip.SetItemIndex(kATmega8);  // behind the selection's back
  const Outcome outcome = f->form1->serialEeprom().cb24C08Click();
  EXPECT_EQ(outcome.kind, OutcomeKind::kUsage);
  EXPECT_EQ(f->port->OpenAttempts(), 0);
  EXPECT_TRUE(f->dialogs.messages.empty());
}

// The serial EEPROM commands leave the window usable; picking another chip meanwhile changes
// neither the running read nor what it reads.
TEST(SerialEepromRead, PickingAnotherChipWhileItRunsChangesNothingOfIt) {
  sim::SimOptions options;
  options.line_pacing = true;
  auto f = WithChip(k24C02, options);
  f->loop.PostAfter(150ms, [&] { f->form().cbChip.UserSelect(kATmega8); });
  f->form().ReadAll1.Trigger();
  ASSERT_EQ(f->form().cbChip.ItemIndex(), kATmega8) << "picked while the read ran";
  EXPECT_TRUE(f->form1->LastOutcome().Succeeded());
  EXPECT_EQ(f->form1->serialEepromBuffer.size(), 256u);
  EXPECT_EQ(f->form().TForm3.Caption(), "Read: 24C02 Eeprom");
  EXPECT_TRUE(f->form().Panel2.Visible());
}

// "Save File As": an Intel HEX name gets Intel HEX (it opens again as the same bytes), any other
// the raw bytes.
TEST(SerialEepromSave, AReadOfA24C02IsSavedInTheFormatItsNameAsksFor) {
  TestFolder folder;
  auto f = WithChip(k24C02);
  const auto bytes = Pattern(256, 5);
  std::copy(bytes.begin(), bytes.end(), f->model.SerialEepromChip().Bytes().begin());
  f->form().ReadAll1.Trigger();
  f->dialogs.save_files = {(folder / "dump.hex").string(), (folder / "dump.bin").string()};
  f->form().SaveAsFile1.Trigger();
  EXPECT_TRUE(f->form1->LastOutcome().Succeeded());
  f->form().SaveAsFile1.Trigger();
  EXPECT_TRUE(f->form1->LastOutcome().Succeeded());
  EXPECT_EQ(FileContents(folder / "dump.bin"), std::string(bytes.begin(), bytes.end()));
  TCH_Hex saved;
  ASSERT_FALSE(saved.LoadFromFile(folder / "dump.hex"));
  EXPECT_EQ(saved.Data, bytes);
  ASSERT_EQ(f->dialogs.save_requests.size(), 2u);
  EXPECT_EQ(f->dialogs.save_requests[0].filter, "Hex(*.hex)|*.hex|bin(*.bin)|*.bin");
}

}  // namespace
}  // namespace orovorirur
