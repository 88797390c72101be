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

void Write(FormFixture& f) {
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

}  // namespace
}  // namespace orovorirur
