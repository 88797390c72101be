// "Read Program (Flash)": both paths, the listing, failures.
#include <gtest/gtest.h>

#include "protocol/Commands.h"
#include "support/ChipOpsHelpers.h"

namespace orovorirur {
namespace {

using testing::ExpectEndedCleanly;
using testing::FormFixture;
using testing::Path;
using testing::Unanswered;

using isp::Bytes;

class FlashReadTest : public ::testing::TestWithParam<bool> {
 protected:
  bool BlockPath() const { return GetParam(); }
  sim::SimOptions Options() const { return Path(BlockPath()); }
};

TEST_P(FlashReadTest, ListsTheWholeFlashAndKeepsItsBytes) {
  FormFixture f(Options());
  auto flash = f.model.Chip().Flash();
  flash[0] = 0x94;  // word 0: low byte 0x94, high byte 0x0C
  flash[1] = 0x0C;
  flash[2] = 0x0A;
  flash[3] = 0x41;
  flash[0x1FFF] = 0x20;
  f.form().ReadFlash1.Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty());
  const auto& lines = f.form().TForm2.ListBox1.Lines();
  ASSERT_EQ(lines.size(), 512u);
  EXPECT_EQ(lines[0],
            " 0000: 94 0C 0A 41 FF FF FF FF FF FF FF FF FF FF FF FF  \u201D..A"
            "\u044F\u044F\u044F\u044F\u044F\u044F\u044F\u044F\u044F\u044F\u044F\u044F");
  EXPECT_EQ(lines[1].substr(0, 6), " 0010:");
  EXPECT_EQ(lines[511].substr(0, 6), " 1FF0:");
  EXPECT_EQ(lines[511].substr(6 + 15 * 3, 3), " 20");
  EXPECT_EQ(f.form().TForm2.window.Caption(), "Read Flafh to Bufer");
  EXPECT_EQ(f.form().TForm2.ListBox1.ItemIndex(), 0);
  ASSERT_EQ(f.form1->flashReadBytes.size(), 8192u);
  EXPECT_TRUE(std::equal(flash.begin(), flash.end(), f.form1->flashReadBytes.begin()));
  ExpectEndedCleanly(f);
  EXPECT_EQ(f.form().TForm3.Caption(), "Read Falsh");
  EXPECT_EQ(f.Log().back(), "Live_ok");
}

TEST_P(FlashReadTest, SendsAddressThenReadForEachUnit) {
  FormFixture f(Options());
  f.form().ReadFlash1.Trigger();
  const auto commands = f.CommandsAfterHandshake();
  if (BlockPath()) {
    ASSERT_EQ(commands.size(), 2u * 32 + 1);
    EXPECT_EQ(commands[0], Bytes({'A', 0x00, 0x00}));
    EXPECT_EQ(commands[1], Bytes({'g', 0x01, 0x00, 'F'}));
    EXPECT_EQ(commands[2], Bytes({'A', 0x00, 0x80}));
    EXPECT_EQ(commands[62], Bytes({'A', 0x0F, 0x80}));
  } else {
    ASSERT_EQ(commands.size(), 2u * 4096 + 1);
    EXPECT_EQ(commands[0], Bytes({'A', 0x00, 0x00}));
    EXPECT_EQ(commands[1], "R");
    EXPECT_EQ(commands[2 * 0x123], Bytes({'A', 0x01, 0x23}));
    EXPECT_EQ(commands[2 * 4095], Bytes({'A', 0x0F, 0xFF}));
  }
  EXPECT_EQ(commands.back(), "L");
}

INSTANTIATE_TEST_SUITE_P(Paths, FlashReadTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Blocks" : "Words"; });

TEST(FlashRead, FailureAfterThreeBlocksKeepsTheirLinesAndClosesThePort) {
  sim::SimOptions options;
  options.silent_after_bytes = 7 + 3 * 7;  // the handshake, then three blocks' commands
  FormFixture f(options);
  f.form().ReadFlash1.Trigger();
  EXPECT_EQ(f.form().TForm2.ListBox1.Count(), 48);
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Avr Zovi Flash Read Error"});
  ExpectEndedCleanly(f);  // the port closed even though leaving failed
}

TEST(ChipErase, ConfirmedErasesAndLeaves) {
  FormFixture f;
  f.model.Chip().Flash()[10] = 0x00;
  f.dialogs.answers = {Answer::kYes};
  f.form().cbErase.Trigger();
  ASSERT_EQ(f.dialogs.questions.size(), 1u);
  EXPECT_EQ(f.dialogs.questions[0].text, "Are You Sure Erasing ?");
  EXPECT_EQ(f.dialogs.questions[0].buttons, Buttons::kYesNo);
  EXPECT_EQ(f.CommandsAfterHandshake(), (std::vector<std::string>{"e", "L"}));
  EXPECT_EQ(f.model.Chip().Flash()[10], 0xFF);
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_FALSE(f.port->Connected());
}

TEST(ChipErase, RefusedSendsNothing) {
  FormFixture f;
  f.dialogs.answers = {Answer::kNo};
  f.form().EraseChip1.Trigger();
  EXPECT_TRUE(f.model.ReceivedBytes().empty());
  EXPECT_EQ(f.port->OpenAttempts(), 0);
}

TEST(ChipErase, UnansweredReportsTheErrorAndEndsClosed) {
  FormFixture f(Unanswered("e"));
  f.dialogs.answers = {Answer::kYes};
  f.form().cbErase.Trigger();
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Avr Zovi Flash Erase Error"});
  EXPECT_FALSE(f.port->Connected());
  EXPECT_TRUE(f.form().cbPort.Enabled());
}

}  // namespace
}  // namespace orovorirur
