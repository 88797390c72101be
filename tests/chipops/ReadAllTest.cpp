// Read All: what it reads, in which order, and how it ends when a step fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chipops/WholeChipSteps.h"
#include "support/ChipOpsHelpers.h"

namespace orovorirur {
namespace {

using testing::Concat;
using testing::ExpectEndedCleanly;
using testing::FormFixture;
using testing::kHandshake;
using testing::Path;
using testing::Pattern;
using testing::Steps;
using testing::Unanswered;

class ReadAllOrder : public ::testing::TestWithParam<bool> {};

TEST_P(ReadAllOrder, ReadsEverythingInOrderAndKeepsTheReads) {
  const bool blocks = GetParam();
  FormFixture f(Path(blocks));
  const auto flash = Pattern(8192, 3);
  const auto eeprom = Pattern(512, 4);
  std::copy(flash.begin(), flash.end(), f.model.Chip().Flash().begin());
  std::copy(eeprom.begin(), eeprom.end(), f.model.Chip().Eeprom().begin());
  f.model.Chip().SetLowFuse(0xE4);
  f.model.Chip().SetHighFuse(0xD1);
  f.model.Chip().SetLock(0xFC);

  f.form().ReadAll1.Trigger();
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded()) << f.form1->LastOutcome().step;
  EXPECT_EQ(
      Steps(f.model),
      Concat({kHandshake,
              {"s", "read calibration", "read lock", "read low fuse", "read high fuse",
               blocks ? "read flash blocks" : "read flash words", "read eeprom bytes", "L"}}));
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Read All ok !"});
  EXPECT_EQ(f.form1->flashReadBytes, flash);
  EXPECT_EQ(f.form1->eepromReadBytes, eeprom);
  EXPECT_EQ(f.form().Signature.Text(), " 07 93 1E");
  EXPECT_EQ(f.form().Calibration.Text(), "0xA7");
  FuseOptions& options = f.form1->fuseOptions();
  EXPECT_EQ(options.ComposeFuseL(), 0xE4);
  EXPECT_EQ(options.ComposeFuseH(), 0xD1);
  EXPECT_EQ(options.ComposeLockByte(), 0xFC);
  EXPECT_EQ(f.form().TForm2.ListBox1.Count(), 512);
  EXPECT_EQ(f.form().TForm2.ListBox1.ItemIndex(), 0);
  EXPECT_EQ(f.form().TForm6.ListBox1.Count(), 32);
  // The EEPROM read's listing, then leaving.
  const auto log = f.Log();
  ASSERT_EQ(log.size(), 33u);
  EXPECT_EQ(log.back(), "Live_ok");
  ExpectEndedCleanly(f);
}

INSTANTIATE_TEST_SUITE_P(Paths, ReadAllOrder, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Blocks" : "Words"; });

// ---- Read All

// Read All goes on past a failed read where it can, and ends with the failure's message.
struct ReadAllFailureCase {
  const char* name;
  sim::SimOptions options;
  Action MainWindowModel::*command;
  std::string step;
  std::vector<std::string> messages;
  std::size_t flash_read;          // bytes of the flash read kept (3: the earlier read, untouched)
  std::size_t eeprom_read;         // bytes of the EEPROM read kept
  std::vector<std::string> steps;  // what the programmer saw, when it matters
};
void PrintTo(const ReadAllFailureCase& c, std::ostream* os) {
  *os << c.name;
}

sim::SimOptions LockByteOfZero() {
  sim::SimOptions options;
  options.instruction_replies.push_back({std::string("\x58\x00", 2), std::string("\x00\x0D", 2)});
  return options;
}
sim::SimOptions Version(std::string version) {
  sim::SimOptions options;
  options.version = std::move(version);
  return options;
}

class ReadAllFails : public ::testing::TestWithParam<ReadAllFailureCase> {};

TEST_P(ReadAllFails, SaysWhichStepFailedAndKeepsOnlyWhatWasRead) {
  const ReadAllFailureCase& c = GetParam();
  FormFixture f(c.options);
  f.form1->flashReadBytes = {1, 2, 3};  // a read from before, not to survive
  (f.form().*c.command).Trigger();
  const Outcome& outcome = f.form1->LastOutcome();
  EXPECT_EQ(outcome.kind, OutcomeKind::kProgrammer);
  EXPECT_EQ(outcome.step, c.step);
  EXPECT_EQ(f.dialogs.messages, c.messages);
  EXPECT_EQ(f.form1->flashReadBytes.size(), c.flash_read);
  EXPECT_EQ(f.form1->eepromReadBytes.size(), c.eeprom_read);
  if (!c.steps.empty()) {
    EXPECT_EQ(Steps(f.model), c.steps);
  }
  ExpectEndedCleanly(f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadAllFails,
    ::testing::Values(
        // The EEPROM is still read, and the end tells what failed instead of "Read All ok !".
        ReadAllFailureCase{"FlashReadFailsPartWay",
                           Unanswered("g"),
                           &MainWindowModel::ReadAll1,
                           "flash read",
                           {"Avr Zovi Flash Read Error"},
                           0,
                           512,
                           {}},
        ReadAllFailureCase{"LockByteOfZeroReadsNothingMore",
                           LockByteOfZero(),
                           &MainWindowModel::ReadAll1,
                           "lock byte read",
                           {"Chip Locked ?"},
                           3,
                           0,
                           Concat({kHandshake, {"s", "read calibration", "read lock", "L"}})},
        ReadAllFailureCase{"ProgrammerDoesNotConnect",
                           Version("U3"),
                           &MainWindowModel::cbReadAll,
                           "connect",
                           {"ZELMAR ISP Programmer:\rDo Not Response !!", "Chip Reset Error ?"},
                           3,
                           0,
                           {}},
        // A wrong signature is told, the reads go on, and the end says it again.
        ReadAllFailureCase{"WrongSignatureIsToldAgainAtTheEnd",
                           Unanswered("s"),
                           &MainWindowModel::ReadAll1,
                           "signature read",
                           {"Avr Isp Error", "Avr Isp Error"},
                           8192,
                           512,
                           {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Read All does not look at its last "L"; a reply that is not 0x0D there means the replies came
// out of step somewhere, so what was read cannot be trusted and the command must not succeed.
TEST(ReadAll, StrayBytesAtTheLastLeaveTurnTheSuccessIntoAFailure) {
  std::size_t commands = 0;
  {
    FormFixture clean;
    clean.form().ReadAll1.Trigger();
    ASSERT_TRUE(clean.form1->LastOutcome().Succeeded());
    ASSERT_EQ(clean.model.ReceivedCommands().back(), "L");
    commands = clean.model.ReceivedCommands().size();
  }
  sim::SimOptions options;
  options.reply_faults.push_back(
      {.command = commands - 1, .kind = sim::ReplyFault::Kind::kSurplus, .count = 1});
  FormFixture f(options);
  f.form().ReadAll1.Trigger();
  EXPECT_EQ(f.model.ReceivedCommands().size(), commands);
  const Outcome& outcome = f.form1->LastOutcome();
  EXPECT_EQ(outcome.kind, OutcomeKind::kProgrammer);
  EXPECT_NE(outcome.detail.find("the programmer's replies came out of step"), std::string::npos)
      << outcome.detail;
  ExpectEndedCleanly(f);
}

}  // namespace
}  // namespace orovorirur
