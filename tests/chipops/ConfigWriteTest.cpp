// "Write Configuration Bits": the bytes composed from the controls on the wire, the exact
// acknowledgement, the read-back and its messages.
#include <gtest/gtest.h>

#include "protocol/Commands.h"
#include "support/ChipOpsHelpers.h"

namespace orovorirur {
namespace {

using isp::Bytes;
using testing::Answering;
using testing::FormFixture;
using testing::kHandshakeLog;
using testing::kReadHigh;
using testing::kReadLock;
using testing::kReadLow;

std::string WriteLow(std::uint8_t value) {
  return Bytes({0x2E, 0xAC, 0xA0, 0x00, value});
}
std::string WriteHigh(std::uint8_t value) {
  return Bytes({0x2E, 0xAC, 0xA8, 0x00, value});
}
std::string WriteLock(std::uint8_t value) {
  return Bytes({0x2E, 0xAC, 0xE0, 0x00, value});
}

// Writes what the controls show; the user confirms whatever the write asks first.
void Write(FormFixture& f) {
  f.dialogs.answers = {Answer::kYes, Answer::kYes};
  f.form().WriteConfigurationBits1.Trigger();
}

TEST(ConfigWrite, TheStartUpControlsWriteC1D9AndFFAndReadEachBack) {
  FormFixture f;
  Write(f);
  EXPECT_EQ(f.CommandsAfterHandshake(),
            (std::vector<std::string>{WriteLow(0xC1), WriteHigh(0xD9), kReadLow, kReadHigh,
                                      WriteLock(0xFF), kReadLock, "L"}));
  auto log = kHandshakeLog;
  log.insert(log.end(),
             {"FuseL_ok", "11000001", "FuseH_ok", "11011001", "Lock_ok", "11111111", "Live_ok"});
  EXPECT_EQ(f.Log(), log);
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_EQ(f.model.Chip().LowFuse(), 0xC1);
  EXPECT_EQ(f.model.Chip().HighFuse(), 0xD9);
  EXPECT_EQ(f.model.Chip().Lock(), 0xFF);
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  EXPECT_FALSE(f.port->Connected());
}

struct ComposeCase {
  int clock, start_up, brown_out;
  bool lock_all;
  std::uint8_t low, lock;
};

TEST(ConfigWrite, TheListsAndBoxesAsTheUserSetsThemGoOnTheWire) {
  for (const ComposeCase& c : std::vector<ComposeCase>{{12, 5, 0, false, 0xDF, 0xFF},
                                                       {11, 2, 2, false, 0xAC, 0xFF},
                                                       {1, 3, 3, true, 0x31, 0xC0}}) {
    FormFixture f;
    f.form().cbCksel.UserSelect(c.clock);
    f.form().cbStartUp.UserSelect(c.start_up);
    f.form().cbBoden.UserSelect(c.brown_out);
    for (CheckBox* box : f.form().LockBoxes()) box->UserToggle(c.lock_all);
    Write(f);
    const auto commands = f.CommandsAfterHandshake();
    ASSERT_EQ(commands.size(), 7u) << c.clock;
    EXPECT_EQ(commands[0], WriteLow(c.low)) << c.clock;
    EXPECT_EQ(commands[4], WriteLock(c.lock)) << c.clock;
    EXPECT_EQ(f.model.Chip().LowFuse(), c.low) << c.clock;
    EXPECT_EQ(f.model.Chip().Lock(), c.lock) << c.clock;
    EXPECT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
    // Read back, the controls stand for the same bytes.
    EXPECT_EQ(f.form().cbCksel.ItemIndex(), c.clock);
    EXPECT_EQ(f.form().cbStartUp.ItemIndex(), c.start_up);
    EXPECT_EQ(f.form().cbBoden.ItemIndex(), c.brown_out);
  }
}

struct ReadBackCase {
  const char* name;
  sim::SimOptions options;
  std::uint8_t chip_low, chip_high, chip_lock;
  std::vector<std::string> messages;
  OutcomeKind kind;
  std::string detail;
};

TEST(ConfigWrite, AReadBackThatDiffersIsReportedWithBothBytesOfEachFuse) {
  const std::string fuses = "Avr Zovi FuseWrite  Error\r Writen FuseL: 193\rReading FuseL: 193\r";
  const std::vector<ReadBackCase> cases{
      // LB1 programmed: the chip ignores fuse writes, and a lock bit only comes back by erasing.
      {"LockedChip",
       {},
       0xC1,
       0xD1,
       0xFE,
       {fuses + " Writen FuseH: 217\rReading FuseH: 209",
        "Avr Zovi LockWrite Error\r  Writen: 255\r  Reading: 254"},
       OutcomeKind::kMismatch,
       "the high fuse reads back 0xD1, not 0xD9"},
      {"HighFuseReadsZero",
       Answering(Bytes({0x58, 0x08}), Bytes({0x00, 0x0D})),
       0xE1,
       0xD9,
       0xFF,
       {fuses + " Writen FuseH: 217\rReading FuseH: 0"},
       OutcomeKind::kMismatch,
       "the high fuse reads back 0x00, not 0xD9"},
      // No answer reads as 0 too, but it is no verdict on the chip.
      {"HighFuseReadUnanswered",
       Answering(Bytes({0x58, 0x08}), ""),
       0xE1,
       0xD9,
       0xFF,
       {fuses + " Writen FuseH: 217\rReading FuseH: 0"},
       OutcomeKind::kProgrammer,
       "the programmer did not answer the read-back of the high fuse"},
  };
  for (const ReadBackCase& c : cases) {
    FormFixture f(c.options);
    f.model.Chip().SetLowFuse(c.chip_low);
    f.model.Chip().SetHighFuse(c.chip_high);
    f.model.Chip().SetLock(c.chip_lock);
    Write(f);
    EXPECT_EQ(f.dialogs.messages, c.messages) << c.name;
    EXPECT_EQ(f.form1->LastOutcome().kind, c.kind) << c.name;
    EXPECT_EQ(f.form1->LastOutcome().detail, c.detail) << c.name;
    EXPECT_EQ(f.model.ReceivedCommands().back(), "L") << c.name << ": the command goes on";
    EXPECT_FALSE(f.port->Connected()) << c.name;
  }
}

TEST(ConfigWrite, TheControlsShowWhatTheChipReadBack) {
  FormFixture f;
  f.model.Chip().SetHighFuse(0xD1);
  f.model.Chip().SetLock(0xFE);
  Write(f);
  EXPECT_TRUE(f.form().Eesave.Checked());
  EXPECT_TRUE(f.form().LB1.Checked());
  EXPECT_FALSE(f.form().LB2.Checked());
}

struct AckCase {
  const char* name;
  std::string prefix, reply;
  std::vector<std::string> messages;
  std::vector<std::string> commands;  // what reached the programmer after the handshake
  std::string detail;
};

TEST(ConfigWrite, OnlyTheExactAcknowledgementCounts) {
  const std::string fuse = "Avr Zovi FuseWrite  Error";
  const std::string lock = "Avr Zovi FuseWrite Error";
  const std::vector<AckCase> cases{
      // The port closes at once; the lock write still runs, finds no answer and says so too.
      {"LowFuseAckWithSurplus",
       Bytes({0xAC, 0xA0}),
       Bytes({0x00, 0x0D, 0x0D}),
       {fuse, lock},
       {WriteLow(0xC1), "L"},
       "the programmer did not acknowledge the low fuse write"},
      {"WrongEcho",
       Bytes({0xAC}),
       Bytes({0xFF, 0x0D}),
       {fuse, lock},
       {WriteLow(0xC1), "L"},
       "the programmer did not acknowledge the low fuse write"},
      {"HighFuseOnlyTheCarriageReturn",
       Bytes({0xAC, 0xA8}),
       Bytes({0x0D}),
       {fuse, lock},
       {WriteLow(0xC1), WriteHigh(0xD9), "L"},
       "the programmer did not acknowledge the high fuse write"},
      {"LockUnanswered",
       Bytes({0xAC, 0xE0}),
       "",
       {lock},
       {WriteLow(0xC1), WriteHigh(0xD9), kReadLow, kReadHigh, WriteLock(0xFF), "L"},
       "the programmer did not acknowledge the lock byte write"},
  };
  for (const AckCase& c : cases) {
    FormFixture f(Answering(c.prefix, c.reply));
    Write(f);
    EXPECT_EQ(f.dialogs.messages, c.messages) << c.name;
    EXPECT_EQ(f.CommandsAfterHandshake(), c.commands) << c.name;
    EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kProgrammer) << c.name;
    EXPECT_EQ(f.form1->LastOutcome().detail, c.detail) << c.name;
    EXPECT_FALSE(f.port->Connected()) << c.name;
    EXPECT_TRUE(f.form().cbPort.Enabled()) << c.name;
  }
}

// ---- Nothing is written that the user did not see

const std::string kStartUpControls =
    "The fuse and lock bits were not read from this chip: the boxes and lists show the program's "
    "own choices. Write them as they stand?\r"
    "low fuse 0xC1: IntRCosc,Frequency 1MHz, Startup: 6 CK, No Boden\r"
    "high fuse 0xD9: SPIEN, BOOTSZ1, BOOTSZ0 checked\r"
    "lock 0xFF: no lock bit checked";

// Ticking one box after start-up once wrote all three bytes from the start-up choices.
TEST(ConfigWriteQuestions, ControlsNotReadFromTheChipAreWrittenOnlyAfterAYes) {
  for (const Answer answer : {Answer::kNo, Answer::kYes}) {
    FormFixture f;
    f.model.Chip().SetLowFuse(0x80);
    f.form().Eesave.UserToggle(true);
    f.dialogs.answers = {answer};
    f.form().WriteConfigurationBits1.Trigger();
    ASSERT_EQ(f.dialogs.questions.size(), 1u);
    EXPECT_EQ(f.dialogs.questions[0].buttons, Buttons::kYesNoDefaultNo);
    EXPECT_EQ(f.dialogs.questions[0].text,
              "The fuse and lock bits were not read from this chip: the boxes and lists show the "
              "program's own choices. Write them as they stand?\r"
              "low fuse 0xC1: IntRCosc,Frequency 1MHz, Startup: 6 CK, No Boden\r"
              "high fuse 0xD1: SPIEN, EESAVE, BOOTSZ1, BOOTSZ0 checked\r"
              "lock 0xFF: no lock bit checked");
    if (answer == Answer::kNo) {
      EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kRefused);
      EXPECT_EQ(f.port->OpenAttempts(), 0);
      EXPECT_EQ(f.model.Chip().LowFuse(), 0x80);
    } else {
      EXPECT_TRUE(f.form1->LastOutcome().Succeeded()) << f.form1->LastOutcome().detail;
      EXPECT_EQ(f.model.Chip().LowFuse(), 0xC1);
      EXPECT_EQ(f.model.Chip().HighFuse(), 0xD1);
    }
  }
}

// After a read the controls show the chip; a change of chip forgets it.
TEST(ConfigWriteQuestions, AReadFromTheChipMakesTheQuestionGoUntilTheChipSelectionChanges) {
  FormFixture f;
  f.model.Chip().SetLowFuse(0xE4);
  f.form().SecurityAndConfigurationBits1.Trigger();
  ASSERT_TRUE(f.form1->LastOutcome().Succeeded());
  f.form().Eesave.UserToggle(true);
  f.form().WriteConfigurationBits1.Trigger();
  EXPECT_TRUE(f.dialogs.questions.empty());
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  EXPECT_EQ(f.model.Chip().LowFuse(), 0xE4);
  EXPECT_EQ(f.model.Chip().HighFuse(), 0xD1);

  f.form().cbChip.UserSelect(2);
  f.form().cbChip.UserSelect(0);
  f.form().WriteConfigurationBits1.Trigger();
  ASSERT_EQ(f.dialogs.questions.size(), 1u);
  EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kRefused);
}

struct ClockCase {
  const char* name;
  std::uint8_t chip_low;  // what the read finds
  int clock;              // the clock item the user picks after it; -1: none
  std::vector<std::string> questions;
};

TEST(ConfigWriteQuestions, AClockThatNeedsSomethingOnTheBoardIsAskedFirst) {
  const std::vector<ClockCase> cases{
      {"ExternalCrystalPicked",
       0xE1,
       12,
       {"The clock choice \"Ext XTAL,HighFrequency\" needs an external crystal: without one the "
        "chip stops and no programmer reaches it.\rWrite the low fuse 0xCE?"}},
      {"ExternalClockPicked",
       0xE1,
       0,
       {"The clock choice \"Ext Clock\" needs an external clock: without one the chip stops and "
        "no programmer reaches it.\rWrite the low fuse 0xC0?"}},
      // The chip already runs on its crystal: writing it again changes nothing.
      {"CrystalKept", 0xFF, -1, {}},
      {"InternalPicked", 0xFF, 4, {}},
  };
  for (const ClockCase& c : cases) {
    FormFixture f;
    f.model.Chip().SetLowFuse(c.chip_low);
    f.form().SecurityAndConfigurationBits1.Trigger();
    if (c.clock >= 0) f.form().cbCksel.UserSelect(c.clock);
    const std::uint8_t low = f.form1->fuseOptions().ComposeFuseL();
    f.form().WriteConfigurationBits1.Trigger();
    std::vector<std::string> asked;
    for (const auto& question : f.dialogs.questions) asked.push_back(question.text);
    EXPECT_EQ(asked, c.questions) << c.name;
    // Unanswered, a question is a No: the chip keeps its byte.
    EXPECT_EQ(f.model.Chip().LowFuse(), c.questions.empty() ? low : c.chip_low) << c.name;
  }
}

}  // namespace
}  // namespace orovorirur
