// "Read Data (Eeprom)": the listing, the bytes kept, failures.
#include <gtest/gtest.h>

#include "protocol/Commands.h"
#include "support/ChipOpsHelpers.h"

namespace orovorirur {
namespace {

using isp::Bytes;
using testing::ExpectEndedCleanly;
using testing::FormFixture;

TEST(EepromRead, ListsAll512BytesKeepsThemAndCopiesTheListingToTheLog) {
  FormFixture f;
  auto eeprom = f.model.Chip().Eeprom();
  eeprom[0] = 'A';
  eeprom[1] = 0x0D;  // control characters show as "."
  eeprom[2] = 0x00;
  eeprom[3] = 0xC0;  // Windows-1251 capital A
  eeprom[0x1FF] = 0x20;
  f.form().ReadEeprom1.Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  const auto& lines = f.form().TForm6.ListBox1.Lines();
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[0],
            " 0000: 41 0D 00 C0 FF FF FF FF FF FF FF FF FF FF FF FF  A..\u0410"
            "\u044F\u044F\u044F\u044F\u044F\u044F\u044F\u044F\u044F\u044F\u044F\u044F");
  EXPECT_EQ(lines[1].substr(0, 6), " 0010:");
  EXPECT_EQ(lines[31].substr(0, 6), " 01F0:");
  EXPECT_EQ(lines[31].substr(6 + 15 * 3, 3), " 20");
  EXPECT_EQ(f.form().TForm6.window.Caption(), "Read EEprom to Bufer");
  EXPECT_EQ(f.form().TForm6.ListBox1.ItemIndex(), 31);
  EXPECT_EQ(f.form().TForm3.Caption(), "Read Eeprom");
  EXPECT_EQ(f.form().Gauge1.MaxValue(), 511);
  EXPECT_EQ(f.form().Gauge1.Percent(), 100);
  // The log holds the listing, then the acknowledgement of leaving programming mode.
  std::vector<std::string> log(lines.begin(), lines.end());
  log.push_back("Live_ok");
  EXPECT_EQ(f.Log(), log);
  EXPECT_TRUE(std::equal(eeprom.begin(), eeprom.end(), f.form1->eepromReadBytes.begin(),
                         f.form1->eepromReadBytes.end()));
  ExpectEndedCleanly(f);
}

TEST(EepromRead, SendsAnAddressThenDForEveryByte) {
  FormFixture f;
  f.form().cbReadEE.Trigger();
  const auto commands = f.CommandsAfterHandshake();
  ASSERT_EQ(commands.size(), 2u * 512 + 1);
  EXPECT_EQ(commands[0], Bytes({'A', 0x00, 0x00}));
  EXPECT_EQ(commands[2 * 0x12], Bytes({'A', 0x00, 0x12}));
  EXPECT_EQ(commands[2 * 0x12 + 1], "d");
  EXPECT_EQ(commands[2 * 0x1FF], Bytes({'A', 0x01, 0xFF}));
  EXPECT_EQ(commands.back(), "L");
}

TEST(EepromRead, FailureMidReadKeepsTheLinesSoFarAndClosesThePort) {
  sim::SimOptions options;
  options.silent_after_bytes = 7 + 4 * 40;  // the handshake, then 40 bytes' "A" and "d"
  FormFixture f(options);
  f.form1->eepromReadBytes = {1, 2, 3};  // an earlier read
  f.form().ReadEeprom1.Trigger();
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Avr Zovi EEprom Read Error"});
  EXPECT_EQ(f.form().TForm6.ListBox1.Count(), 2);
  EXPECT_EQ(f.Log().front(), "Avr isp_ok") << "the log keeps the handshake, not the listing";
  EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kProgrammer);
  EXPECT_EQ(f.form1->LastOutcome().address, 40u);
  EXPECT_TRUE(f.form1->eepromReadBytes.empty()) << "a partial read is not kept for saving";
  ExpectEndedCleanly(f);  // the port closed although leaving programming mode failed
}

TEST(EepromRead, AStopRequestEndsTheReadAndLeavesProgrammingMode) {
  sim::SimOptions options;
  options.line_pacing = true;
  FormFixture f(options);
  f.loop.PostAfter(std::chrono::milliseconds(150), [&] { f.form1->link().RequestStop(); });
  f.form().ReadEeprom1.Trigger();
  const Outcome& outcome = f.form1->LastOutcome();
  ASSERT_EQ(outcome.kind, OutcomeKind::kInterrupted);
  ASSERT_TRUE(outcome.address);
  EXPECT_GT(*outcome.address, 0u);
  EXPECT_LT(*outcome.address, 512u);
  EXPECT_FALSE(f.model.ProgrammingMode());
  EXPECT_EQ(f.model.ReceivedCommands().back(), "L");
  EXPECT_FALSE(f.port->Connected());
}

}  // namespace
}  // namespace orovorirur
