// "Write Program (Flash)" and "Verify Program Flash" on both paths.
#include <gtest/gtest.h>

#include <map>

#include "protocol/Commands.h"
#include "support/ChipOpsHelpers.h"

namespace orovorirur {
namespace {

using testing::ExpectEndedCleanly;
using testing::ExpectFlashHolds;
using testing::ExpectNoAddressPast;
using testing::FormFixture;
using testing::IntelHex;
using testing::LoadFlash;
using testing::Path;
using testing::Pattern;
using testing::Unanswered;

using isp::Bytes;

class FlashWriteTest : public ::testing::TestWithParam<bool> {
 protected:
  bool Blocks() const { return GetParam(); }
};

TEST_P(FlashWriteTest, WritesAndVerifiesAFullImage) {
  FormFixture f(Path(Blocks()));
  f.model.Chip().Flash()[5] = 0x00;  // erase comes first
  LoadFlash(f, Pattern(8192));
  f.form().WriteFlash1.Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
  EXPECT_TRUE(f.dialogs.questions.empty());
  ExpectFlashHolds(f, f.form1->FlashImage);
  ExpectEndedCleanly(f);
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  EXPECT_EQ(f.form().Gauge1.Percent(), 100) << "the progress ends full";
  // Nothing past the last flash word was addressed.
  ExpectNoAddressPast(f, 0x0FFF);
}

TEST_P(FlashWriteTest, ImageWithAGapAndAnOffsetLandsAtItsAddresses) {
  FormFixture f(Path(Blocks()));
  const std::string text =
      IntelHex(Pattern(40, 1), 0x0100, 16, false) + IntelHex(Pattern(30, 2), 0x0400, 16, true);
  ASSERT_TRUE(f.form1->FlashImage.LoadFromText(text));
  f.form().WriteFlash1.Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty());
  ExpectFlashHolds(f, f.form1->FlashImage);
  EXPECT_EQ(f.model.Chip().Flash()[0x0100], Pattern(40, 1)[0]);
  EXPECT_EQ(f.model.Chip().Flash()[0x0200], 0xFF);
}

// The progress window of each phase ends full, whatever the image size.
TEST_P(FlashWriteTest, EveryProgressPhaseEndsAtOneHundredPercent) {
  for (const std::size_t size : {std::size_t{100}, std::size_t{5000}, std::size_t{8192}}) {
    FormFixture f(Path(Blocks()));
    LoadFlash(f, Pattern(size));
    std::map<std::string, int> last_percent;  // by progress caption
    f.form().Gauge1.Changed.Connect(
        [&] { last_percent[f.form().TForm3.Caption()] = f.form().Gauge1.Percent(); });
    f.form().WriteFlash1.Trigger();
    ASSERT_TRUE(f.form1->LastOutcome().Succeeded()) << size;
    EXPECT_EQ(last_percent["Write Falsh"], 100) << size;
    EXPECT_EQ(last_percent["Verify Falsh"], 100) << size;
  }
}

// Going on past a difference reads the rest, but the chip still does not hold the image.
TEST_P(FlashWriteTest, MismatchFailsWhetherAnsweredToGoOnOrToStop) {
  for (const bool go_on : {true, false}) {
    sim::SimOptions options = Path(Blocks());
    options.stuck_flash_cell = sim::StuckCell{0x0010, 0x00};
    FormFixture f(options);
    LoadFlash(f, Pattern(100));
    f.dialogs.answers = {go_on ? (Blocks() ? Answer::kRetry : Answer::kIgnore) : Answer::kAbort};
    f.form().WriteFlash1.Trigger();
    ASSERT_EQ(f.dialogs.questions.size(), 1u) << go_on;
    const auto& question = f.dialogs.questions[0];
    const std::string expected_byte = f.form1->FlashImage.HexAt(0x11);
    if (Blocks()) {
      EXPECT_EQ(question.text,
                "Writen Adress:  0010: " + expected_byte + "\r  Read Adress:  0010: 00");
      EXPECT_EQ(question.buttons, Buttons::kAbortRetry);
    } else {
      EXPECT_EQ(question.text, "Writen Adress:  0010:" + expected_byte + "\rRead : 00");
      EXPECT_EQ(question.buttons, Buttons::kAbortRetryIgnore);
    }
    const std::vector<std::string> messages{Blocks() ? "Avr Zovi Flash Verify Error"
                                                     : "Avr Zovi Verify Flash Error"};
    EXPECT_EQ(f.dialogs.messages, messages) << go_on;
    EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kMismatch) << go_on;
    EXPECT_EQ(f.form1->LastOutcome().address, 0x0010u) << go_on;
    ExpectEndedCleanly(f);
  }
}

// A programmer that stops answering while the chip is compared is no verdict on the chip.
TEST_P(FlashWriteTest, SilenceDuringTheVerifyIsTheProgrammersFaultNotAMismatch) {
  sim::SimOptions options = Path(Blocks());
  options.unanswered_commands = Blocks() ? "g" : "R";
  FormFixture f(options);
  LoadFlash(f, Pattern(100));
  f.form().VerifuProgramFlash1.Trigger();
  EXPECT_TRUE(f.dialogs.questions.empty());
  EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kProgrammer);
  EXPECT_EQ(f.form1->LastOutcome().address, 0u);
  EXPECT_FALSE(f.port->Connected());
}

TEST_P(FlashWriteTest, AStopRequestEndsTheWriteLeavesProgrammingModeAndSaysWhatIsWritten) {
  sim::SimOptions options = Path(Blocks());
  options.line_pacing = true;  // so the write takes long enough to be stopped midway
  FormFixture f(options);
  LoadFlash(f, Pattern(8192));
  f.loop.PostAfter(std::chrono::milliseconds(700), [&] { f.form1->link().RequestStop(); });
  f.form().WriteFlash1.Trigger();
  const Outcome& outcome = f.form1->LastOutcome();
  ASSERT_EQ(outcome.kind, OutcomeKind::kInterrupted);
  ASSERT_TRUE(outcome.address);
  EXPECT_GT(*outcome.address, 0u);
  EXPECT_LT(*outcome.address, 8192u);
  EXPECT_EQ(*outcome.address % (Blocks() ? 64 : 2), 0u);
  // Whole pages up to the stop are programmed, nothing after them.
  const auto flash = f.model.Chip().Flash();
  const std::string held = "the chip is erased and written up to ";
  ASSERT_EQ(outcome.detail.rfind(held, 0), 0u) << outcome.detail;
  const auto last = std::stoul(outcome.detail.substr(held.size()), nullptr, 16);
  for (std::size_t i = 0; i <= last; ++i) ASSERT_EQ(flash[i], Pattern(8192)[i]) << i;
  for (std::size_t i = last + 1; i < 8192; ++i) ASSERT_EQ(flash[i], 0xFF) << i;
  EXPECT_FALSE(f.model.ProgrammingMode());
  EXPECT_EQ(f.model.ReceivedCommands().back(), "L");
  EXPECT_FALSE(f.port->Connected());
}

TEST_P(FlashWriteTest, VerifyOnItsOwnComparesWithoutWriting) {
  FormFixture f(Path(Blocks()));
  const auto bytes = Pattern(300);
  LoadFlash(f, bytes);
  std::copy(bytes.begin(), bytes.end(), f.model.Chip().Flash().begin());
  f.form().VerifuProgramFlash1.Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty());
  for (const auto& command : f.CommandsAfterHandshake()) {
    EXPECT_NE(command[0], 'e');
    EXPECT_NE(command[0], 'B');
    EXPECT_NE(command[0], 'c');
  }
  // A byte gone bad is found.
  f.model.Chip().Flash()[299] ^= 0x01;
  f.dialogs.answers = {Answer::kAbort};
  f.form().VerifuProgramFlash1.Trigger();
  EXPECT_EQ(f.dialogs.questions.size(), 1u);
  ASSERT_FALSE(f.dialogs.messages.empty());
  EXPECT_EQ(f.dialogs.messages.back(), "Avr Zovi Flash Verify Error");
}

TEST_P(FlashWriteTest, WordPathComparesBothBytesByValue) {
  // A lower-case file and an even count: neither may raise a mismatch on a correct chip.
  FormFixture f(Path(Blocks()));
  std::string text = IntelHex({0xab, 0xcd, 0xef, 0x12}, 0);
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_TRUE(f.form1->FlashImage.LoadFromText(text));
  f.form().WriteFlash1.Trigger();
  EXPECT_TRUE(f.dialogs.questions.empty());
  EXPECT_TRUE(f.dialogs.messages.empty());
  // The high byte of a word is checked too.
  f.model.Chip().Flash()[1] = 0x00;
  f.dialogs.answers = {Answer::kAbort};
  f.form().VerifuProgramFlash1.Trigger();
  ASSERT_EQ(f.dialogs.questions.size(), 1u);
  if (!Blocks()) {
    EXPECT_EQ(f.dialogs.questions[0].text, "Writen Adress:  0001:CD\rRead : 00");
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, FlashWriteTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Blocks" : "Words"; });

TEST(FlashWrite, BlockPathSendsOnePageBlockPerThirtyTwoWordsOfTheImage) {
  FormFixture f(Path(true));
  LoadFlash(f, Pattern(100));
  f.form().WriteFlash1.Trigger();
  const auto commands = f.CommandsAfterHandshake();
  ASSERT_GE(commands.size(), 1 + 4 * 2u);
  EXPECT_EQ(commands[0], "e");
  const auto image = Pattern(100);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(commands[1 + 2 * k], Bytes({'A', 0x00, static_cast<std::uint8_t>(0x20 * k)})) << k;
    const std::string& block = commands[2 + 2 * k];
    ASSERT_EQ(block.size(), 4u + 64) << k;
    EXPECT_EQ(block.substr(0, 4), Bytes({'B', 0x00, 0x40, 'F'}));
    for (int i = 0; i < 64; ++i) {
      const int index = 64 * k + i;
      const std::uint8_t expected = index < 100 ? image[index] : 0xFF;
      ASSERT_EQ(static_cast<std::uint8_t>(block[4 + i]), expected) << index;
    }
  }
  // Then the verify: a single 256-byte read.
  EXPECT_EQ(commands[9], Bytes({'A', 0x00, 0x00}));
  EXPECT_EQ(commands[10], Bytes({'g', 0x01, 0x00, 'F'}));
  EXPECT_EQ(commands[11], "L");
  EXPECT_EQ(commands.size(), 12u);
}

TEST(FlashWrite, WordPathWritesOneWordPerImageByteWithPageWritesAndAFinalOne) {
  FormFixture f(Path(false));
  LoadFlash(f, Pattern(100));
  f.form().WriteFlash1.Trigger();
  const auto commands = f.CommandsAfterHandshake();
  std::vector<std::string> page_writes;
  int words = 0;
  std::size_t last_page_write = 0;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i][0] == 'C') ++words;
    if (commands[i][0] == '.') {
      page_writes.push_back(commands[i]);
      last_page_write = i;
    }
  }
  EXPECT_EQ(words, 101);
  EXPECT_EQ(page_writes,
            (std::vector<std::string>{
                Bytes({'.', 0x4C, 0x00, 0x00, 0x00}), Bytes({'.', 0x4C, 0x00, 0x20, 0x00}),
                Bytes({'.', 0x4C, 0x00, 0x40, 0x00}), Bytes({'.', 0x4C, 0x00, 0x65, 0x00})}));
  // The final page write comes right after the last word's high byte.
  EXPECT_EQ(commands[last_page_write - 1][0], 'C');
  ExpectFlashHolds(f, f.form1->FlashImage);
}

struct SizeCase {
  std::string name;
  std::size_t bytes;  // 0: nothing loaded
  bool write_accepted;
  bool verify_accepted;
  std::string reason = {};  // the refusal's detail
};
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

class FlashSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FlashSizeTest, ImageSizeLimits) {
  const auto& c = GetParam();
  for (const bool write : {true, false}) {
    FormFixture f;
    if (c.bytes > 0) LoadFlash(f, Pattern(c.bytes));
    if (write) {
      f.form().cbFlWr.Trigger();
    } else {
      f.form().VerifuProgramFlash1.Trigger();
    }
    const bool accepted = write ? c.write_accepted : c.verify_accepted;
    if (accepted) {
      EXPECT_TRUE(f.dialogs.messages.empty() ||
                  f.dialogs.messages[0] != "Bufer Empty Open \"hex.\" File");
      EXPECT_FALSE(f.model.ReceivedBytes().empty());
    } else {
      EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Bufer Empty Open \"hex.\" File"});
      EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kFile);
      EXPECT_EQ(f.form1->LastOutcome().detail, c.reason);
      EXPECT_TRUE(f.model.ReceivedBytes().empty());
      EXPECT_EQ(f.port->OpenAttempts(), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FlashSizeTest,
                         ::testing::Values(SizeCase{"Empty", 0, false, false,
                                                    "the flash image is empty: open a flash "
                                                    "file first"},
                                           SizeCase{"OneByte", 1, true, true},
                                           SizeCase{"FullFlash", 8192, true, true},
                                           SizeCase{"LargerThanFlash", 8193, false, false,
                                                    "data at 0x2000..0x2000 lies past the 8 KB "
                                                    "flash"}),
                         [](const auto& info) { return info.param.name; });

TEST(FlashWrite, EraseNotAcknowledgedStopsBeforeWriting) {
  FormFixture f(Unanswered("e"));
  LoadFlash(f, Pattern(10));
  f.form().WriteFlash1.Trigger();
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Avr Zovi Flash Erase Error"});
  EXPECT_FALSE(f.port->Connected());
  for (const auto& command : f.model.ReceivedCommands()) EXPECT_NE(command[0], 'B');
}

TEST(FlashWrite, WriteFailureIsReportedAndThePortClosed) {
  FormFixture f(Unanswered("B"));
  LoadFlash(f, Pattern(10));
  f.form().WriteFlash1.Trigger();
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Avr Zovi Flash Write Error"});
  ExpectEndedCleanly(f);
}

}  // namespace
}  // namespace orovorirur
