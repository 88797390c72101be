// "Read Configuration Bits": the three reads on the wire, their log lines and what the "Fuse " and
// "Flash Lock Bits " controls show afterwards, and the replies that do not count.
#include <gtest/gtest.h>

#include "protocol/Commands.h"
#include "support/ChipOpsHelpers.h"

namespace orovorirur {
namespace {

using namespace std::chrono_literals;
using isp::Bytes;
using testing::Answering;
using testing::FormFixture;
using testing::kHandshakeLog;
using testing::kReadHigh;
using testing::kReadLock;
using testing::kReadLow;

const std::string kReadCalibration = Bytes({0x2E, 0x38, 0x00, 0x00, 0x00});

std::vector<std::string> CheckedCaptions(const std::vector<CheckBox*>& boxes) {
  std::vector<std::string> captions;
  for (const CheckBox* box : boxes) {
    if (box->Checked()) captions.push_back(box->Caption());
  }
  return captions;
}

std::vector<std::string> CheckedFuseBoxes(MainWindowModel& form) {
  return CheckedCaptions({&form.Rstdis, &form.Wdton, &form.Spien, &form.Ckopt, &form.Eesave,
                          &form.Bootsz1, &form.Bootsz0, &form.Bootrst});
}

std::vector<std::string> CheckedLockBoxes(MainWindowModel& form) {
  return CheckedCaptions(form.LockBoxes());
}

void Read(FormFixture& f) {
  f.form().SecurityAndConfigurationBits1.Trigger();
}

TEST(ConfigRead, ReadsLockLowAndHighThenTheCalibrationAndShowsEachByte) {
  FormFixture f;
  // What the controls showed before must not survive the read.
  f.form().Wdton.SetChecked(true);
  f.form().LB1.SetChecked(true);
  Read(f);
  EXPECT_EQ(f.CommandsAfterHandshake(),
            (std::vector<std::string>{"s", kReadLock, kReadLow, kReadHigh, kReadCalibration, "L"}));
  auto log = kHandshakeLog;
  log.insert(log.end(), {"Signature_ok", "Lock_ok", "11111111", "FuseL_ok", "11100001", "FuseH_ok",
                         "11011001", "Calibr_ok", "$A7", "Live_ok"});
  EXPECT_EQ(f.Log(), log);
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_EQ(f.form().cbCksel.Text(), "IntRCosc,Frequency 1MHz");
  EXPECT_EQ(f.form().cbStartUp.Items().size(), 4u);
  EXPECT_EQ(f.form().cbStartUp.Text(), "Startup: 64ms +6 CK");
  EXPECT_EQ(f.form().cbBoden.Text(), "No Boden");
  EXPECT_EQ(CheckedFuseBoxes(f.form()), (std::vector<std::string>{"SPIEN", "BOOTSZ1", "BOOTSZ0"}));
  EXPECT_TRUE(CheckedLockBoxes(f.form()).empty());
  EXPECT_EQ(f.form().Calibration.Text(), "0xA7");
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  EXPECT_FALSE(f.port->Connected());
  EXPECT_FALSE(f.model.ProgrammingMode());
}

struct ChipCase {
  std::uint8_t low, high, lock;
  std::string clock, start_up, brown_out;
  std::size_t start_up_items;
  std::vector<std::string> fuse_boxes, lock_boxes;
};

TEST(ConfigRead, BytesOfTheChipShowInTheListsAndBoxes) {
  const std::vector<ChipCase> cases{
      {0x3F,
       0xC9,
       0xC0,
       "Ext XTAL,HighFrequency",
       "Startup: 65ms + 16 CK",
       "Boden 4,0 v",
       8,
       {"SPIEN", "CKOPT", "BOOTSZ1", "BOOTSZ0"},
       {"No Protect", "Prag Disable", "BootLock01", "BootLock02", "BootLock11", "BootLock12"}},
      // CKSEL 11 is the low-frequency crystal choice; its CKSEL0 picks the second half of the
      // start-up list.
      {0x5B,
       0x00,
       0xEC,
       "Ext XTAL,LowFrequency",
       "Startup: 16K CK",
       "Boden 1,8 v",
       8,
       {"RSTDIS", "WDTON", "SPIEN", "CKOPT", "EESAVE", "BOOTSZ1", "BOOTSZ0", "BOOTRST"},
       {"No Protect", "Prag Disable", "BootLock11"}},
      {0x80, 0xFF, 0xFF, "Ext Clock", "Startup: 6 CK", "Boden 2,7 v", 4, {}, {}},
  };
  for (const ChipCase& c : cases) {
    FormFixture f;
    f.model.Chip().SetLowFuse(c.low);
    f.model.Chip().SetHighFuse(c.high);
    f.model.Chip().SetLock(c.lock);
    Read(f);
    const std::string which = "low fuse " + std::to_string(c.low);
    EXPECT_EQ(f.form().cbCksel.Text(), c.clock) << which;
    EXPECT_EQ(f.form().cbStartUp.Text(), c.start_up) << which;
    EXPECT_EQ(f.form().cbStartUp.Items().size(), c.start_up_items) << which;
    EXPECT_EQ(f.form().cbBoden.Text(), c.brown_out) << which;
    EXPECT_EQ(CheckedFuseBoxes(f.form()), c.fuse_boxes) << which;
    EXPECT_EQ(CheckedLockBoxes(f.form()), c.lock_boxes) << which;
  }
}

// A lock read that goes unanswered once checked every lock box, so that the next "Write
// Configuration Bits" locked the chip. The boxes now keep what they showed.
TEST(ConfigRead, AnUnansweredLockReadLeavesTheLockBoxesAndEndsTheCommandCleanly) {
  const std::vector<std::pair<const char*, std::string>> replies{
      {"silent", ""}, {"only the 0x0D", Bytes({0x0D})}, {"no 0x0D second", Bytes({0xFF, 0xFF})}};
  for (const auto& [name, reply] : replies) {
    FormFixture f(Answering(Bytes({0x58, 0x00}), reply));
    f.form().LB2.SetChecked(true);
    Read(f);
    EXPECT_EQ(CheckedLockBoxes(f.form()), std::vector<std::string>{"Prag Disable"}) << name;
    EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Chip Locked ?"}) << name;
    // Neither fuse nor the calibration byte is read; programming mode is left, the port closed.
    EXPECT_EQ(f.CommandsAfterHandshake(), (std::vector<std::string>{"s", kReadLock, "L"})) << name;
    EXPECT_EQ(f.Log().back(), "Live_ok") << name;
    EXPECT_FALSE(f.port->Connected()) << name;
    const Outcome& outcome = f.form1->LastOutcome();
    EXPECT_EQ(outcome.kind, OutcomeKind::kProgrammer) << name;
    EXPECT_NE(outcome.detail.find("did not answer the lock byte read"), std::string::npos)
        << outcome.detail;
  }
}

TEST(ConfigRead, ALockByteOfZeroChecksEveryLockBoxAndSaysTheChipIsLocked) {
  FormFixture f(Answering(Bytes({0x58, 0x00}), Bytes({0x00, 0x0D})));
  Read(f);
  EXPECT_EQ(CheckedLockBoxes(f.form()).size(), 6u);
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Chip Locked ?"});
  EXPECT_EQ(f.CommandsAfterHandshake(), (std::vector<std::string>{"s", kReadLock, "L"}));
  EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kProgrammer);
  EXPECT_NE(f.form1->LastOutcome().detail.find("0x00"), std::string::npos);
  EXPECT_FALSE(f.port->Connected());
}

TEST(ConfigRead, BytesAfterTheAcknowledgementDoNotMatter) {
  FormFixture f(Answering(Bytes({0x50}), Bytes({0x3F, 0x0D, 0x41, 0x0D})));
  Read(f);
  EXPECT_EQ(f.form().cbCksel.Text(), "Ext XTAL,HighFrequency");
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
}

// An unanswered fuse read shows nothing and the command goes on, but it does not end as a
// success.
TEST(ConfigRead, AnUnansweredFuseReadKeepsItsControlsAndFailsTheCommandQuietly) {
  FormFixture f(Answering(Bytes({0x50}), Bytes({0x0D})));
  f.model.Chip().SetHighFuse(0xC9);
  f.form().cbCksel.SetItemIndex(7);
  Read(f);
  EXPECT_EQ(f.form().cbCksel.ItemIndex(), 7);
  EXPECT_TRUE(f.form().Ckopt.Checked()) << "the high fuse was still read";
  EXPECT_TRUE(f.dialogs.messages.empty());
  const std::vector<std::string> log = f.Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "FuseL_ok"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Calibr_ok"), 1);
  EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kProgrammer);
  EXPECT_EQ(f.form1->LastOutcome().detail, "the programmer did not answer the low fuse read");
  EXPECT_FALSE(f.port->Connected());
}

TEST(ConfigRead, EachReadWaitsThirtyTicksAndReturnsZeroUnanswered) {
  FormFixture f(Answering(Bytes({0x58, 0x08}), ""));
  ASSERT_TRUE(f.form1->connection().OpenPort());
  ASSERT_TRUE(f.form1->connection().ConnectProgrammer());
  ConfigReader& reader = f.form1->configReader();
  const auto before = f.loop.Elapsed();
  EXPECT_EQ(reader.ReadFuseH(), 0);
  EXPECT_FALSE(reader.Answered());
  EXPECT_EQ(f.loop.Elapsed() - before, 300ms);
  EXPECT_FALSE(f.form1->link().Timer1().Enabled());
  EXPECT_EQ(reader.ReadFuseL(), 0xE1);
  EXPECT_TRUE(reader.Answered());
  EXPECT_EQ(f.form1->link().TickCount, 31);
  f.form1->connection().EndCommand();
}

// The sequence that "Read All" reuses: the lock byte, then both fuses, with "Chip Locked ?" in
// between when the lock byte gives 0.
TEST(ConfigRead, LockAndFusesOnTheirOwnLeaveTheConnectionToTheCaller) {
  FormFixture f;
  ASSERT_TRUE(f.form1->connection().OpenPort());
  ASSERT_TRUE(f.form1->connection().ConnectProgrammer());
  EXPECT_TRUE(f.form1->configReader().ReadLockAndFuses().Succeeded());
  EXPECT_EQ(f.CommandsAfterHandshake(), (std::vector<std::string>{kReadLock, kReadLow, kReadHigh}));
  EXPECT_TRUE(f.port->Connected());
  EXPECT_TRUE(f.model.ProgrammingMode());
  f.form1->connection().EndCommand();
}

}  // namespace
}  // namespace orovorirur
