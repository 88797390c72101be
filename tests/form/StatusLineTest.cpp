// The window says what happened: one status line per command, in the command line's words; a
// read points at the view that shows it; a second command while one runs is refused out loud;
// Stop ends any operation at its next transaction.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "support/ChipOpsHelpers.h"

namespace orovorirur {
namespace {

using namespace std::chrono_literals;
using testing::ExpectEndedCleanly;
using testing::FormFixture;
using testing::LoadEeprom;
using testing::LoadFlash;
using testing::Path;
using testing::Pattern;

bool StartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(StatusLine, EachCommandEndsWithItsSummaryAndANewOneReplacesIt) {
  FormFixture f;
  LoadFlash(f, Pattern(100));
  f.form().WriteFlash1.Trigger();
  const std::string written = f.form().StatusBar.Text();
  EXPECT_TRUE(StartsWith(written, "wrote and verified 100 bytes of flash in ")) << written;
  EXPECT_TRUE(EndsWith(written, " s")) << written;
  EXPECT_EQ(written, f.form1->LastSummary());
  EXPECT_FALSE(f.form().ShowResult.Visible());

  f.form().ReadEeprom1.Trigger();
  const std::string read = f.form().StatusBar.Text();
  EXPECT_TRUE(StartsWith(read, "read 512 bytes of EEPROM in ")) << read;
  EXPECT_TRUE(EndsWith(read, " s (Edit \u203a Eeprom shows them)")) << read;
  // One click away: the button beside the line opens the view.
  ASSERT_TRUE(f.form().ShowResult.Visible());
  f.form().ShowResult.Trigger();
  EXPECT_EQ(f.dialogs.modal_windows, std::vector<std::string>{"TForm6"});

  f.form().EraseChip1.Trigger();  // answered No
  EXPECT_EQ(f.form().StatusBar.Text(), "erase not done: the erase was not confirmed");
  EXPECT_FALSE(f.form().ShowResult.Visible());
}

TEST(StatusLine, AVerifyMismatchNamesTheAddressAndBothBytes) {
  for (const bool blocks : {true, false}) {
    sim::SimOptions options = Path(blocks);
    options.stuck_flash_cell = sim::StuckCell{0x0123, 0x03};
    FormFixture f(options);
    std::vector<std::uint8_t> image(0x200, 0x0C);
    LoadFlash(f, image);
    f.dialogs.answers = {Answer::kAbort};
    f.form().WriteFlash1.Trigger();
    EXPECT_EQ(f.form().StatusBar.Text(), "flash verify failed: differs at 0x0123: file 0C, chip 03")
        << blocks;
  }
  sim::SimOptions options;
  options.stuck_eeprom_cell = sim::StuckCell{0x005, 0x00};
  FormFixture f(options);
  LoadEeprom(f, {0x10, 0x11, 0x12, 0x13, 0x14, 0xA5});
  f.form().WriteEeprom1.Trigger();
  EXPECT_EQ(f.form().StatusBar.Text(), "eeprom verify failed: differs at 0x0005: file A5, chip 00");
}

TEST(StatusLine, ALockBitThatStaysProgrammedIsExplained) {
  FormFixture f;
  f.model.Chip().SetLock(0xFE);
  f.form().SecurityAndConfigurationBits1.Trigger();
  f.form().LB1.UserToggle(false);
  f.form().WriteConfigurationBits1.Trigger();
  EXPECT_EQ(f.form().StatusBar.Text(),
            "fuse write failed: the lock byte reads back 0xFE, not 0xFF: programmed lock bits are "
            "cleared only by a chip erase");
}

// A shortcut during an operation that leaves the window enabled (a 24Cxx read) is not lost in
// silence.
TEST(StatusLine, ASecondCommandWhileOneRunsIsRefusedWithABeepAndALine) {
  sim::SimOptions options;
  options.line_pacing = true;
  FormFixture f(options);
  f.form().cbChip.UserSelect(2);
  std::string while_running;
  f.loop.PostAfter(100ms, [&] {
    f.form().cbReadAll.Trigger();
    while_running = f.form().StatusBar.Text();
  });
  f.form().ReadAll1.Trigger();
  EXPECT_EQ(f.dialogs.beeps, 1);
  EXPECT_EQ(while_running,
            "another command is running: wait for it to end, or stop it (Stop in its progress "
            "window)");
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  EXPECT_TRUE(StartsWith(f.form().StatusBar.Text(), "read 256 bytes of the 24C02 in "));
}

// ---- Stop

struct StopCase {
  const char* name;
  bool blocks;
  int chip;  // cbChip's item
  Action MainWindowModel::*action;
  std::string summary_start;  // the status line after the stop
};
void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class StopButton : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopButton, EndsTheOperationAtItsNextTransactionAndTheNextCommandRunsInFull) {
  const StopCase& c = GetParam();
  sim::SimOptions options = Path(c.blocks);
  options.line_pacing = true;
  options.programming_delays = true;
  FormFixture f(options);
  // The 24C16's write takes its bytes from the flash image too.
  LoadFlash(f, Pattern(c.chip == 0 ? 8000 : 2048));
  LoadEeprom(f, Pattern(512));
  // The flash holds the image already, so a verify finds nothing to stop at but the stop.
  std::copy(f.form1->FlashImage.Data.begin(), f.form1->FlashImage.Data.end(),
            f.model.Chip().Flash().begin());
  f.dialogs.open_files = {std::nullopt};  // Write All keeps nothing loaded: none here
  if (c.chip != 0) f.form().cbChip.UserSelect(c.chip);
  // Stop as soon as the operation's progress window shows it got going.
  std::function<void()> when_going = [&] {
    if (f.form().TForm3.Visible() && f.form().Gauge1.Progress() > 0) {
      f.form().StopButton.Trigger();
    } else {
      f.loop.PostAfter(1ms, when_going);
    }
  };
  f.loop.PostAfter(1ms, when_going);
  (f.form().*c.action).Trigger();
  const Outcome& outcome = f.form1->LastOutcome();
  EXPECT_EQ(outcome.kind, OutcomeKind::kInterrupted) << outcome.detail;
  EXPECT_TRUE(StartsWith(f.form().StatusBar.Text(), c.summary_start)) << f.form().StatusBar.Text();
  EXPECT_FALSE(f.model.ProgrammingMode());
  EXPECT_EQ(f.model.ReceivedCommands().back(), "L");
  ExpectEndedCleanly(f);

  // The stop ended with its command.
  EXPECT_FALSE(f.form1->link().StopRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, StopButton,
    ::testing::Values(
        StopCase{"WriteFlashBlocks", true, 0, &MainWindowModel::WriteFlash1,
                 "flash write stopped at 0x"},
        StopCase{"WriteFlashWords", false, 0, &MainWindowModel::WriteFlash1,
                 "flash write stopped at 0x"},
        StopCase{"VerifyFlashWords", false, 0, &MainWindowModel::VerifuProgramFlash1,
                 "verify stopped at 0x"},
        StopCase{"ReadFlashWords", false, 0, &MainWindowModel::ReadFlash1, "read stopped at 0x"},
        StopCase{"ReadEeprom", true, 0, &MainWindowModel::ReadEeprom1, "read stopped at 0x"},
        StopCase{"WriteEeprom", true, 0, &MainWindowModel::WriteEeprom1,
                 "eeprom write stopped at 0x"},
        StopCase{"Read24C16", true, 5, &MainWindowModel::ReadAll1, "read stopped at 0x"},
        StopCase{"Write24C16", true, 5, &MainWindowModel::WriteAll1, "write stopped at 0x"},
        StopCase{"ReadAll", false, 0, &MainWindowModel::ReadAll1, "flash read stopped at 0x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orovorirur
