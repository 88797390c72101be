// "Write Data (Eeprom)", the fuse group's BitBtn1 and "Verify Program Eeprom": the commands on the
// line, the sizes accepted, mismatches and failures.
#include <gtest/gtest.h>

#include "protocol/Commands.h"
#include "support/ChipOpsHelpers.h"

namespace orovorirur {
namespace {

using isp::Bytes;
using testing::Concat;
using testing::ExpectEepromHolds;
using testing::ExpectEndedCleanly;
using testing::ExpectNoAddressPast;
using testing::FormFixture;
using testing::kHandshake;
using testing::LoadEeprom;
using testing::Path;
using testing::Pattern;
using testing::Unanswered;

// "A" hi lo then `command` (and `value`) for each address from 0 to `last`.
std::vector<std::string> PerByte(int last, char command, const std::vector<std::uint8_t>& values) {
  std::vector<std::string> commands;
  for (int a = 0; a <= last; ++a) {
    commands.push_back(
        Bytes({'A', static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a)}));
    if (command == 'd') {
      commands.push_back("d");
    } else {
      const std::uint8_t value = a < static_cast<int>(values.size()) ? values[a] : 0xFF;
      commands.push_back(Bytes({'D', value}));
    }
  }
  return commands;
}

// The EEPROM command of the control `name`.
Action& EepromAction(FormFixture& f, const std::string& name) {
  return name == "ReadEeprom1"    ? f.form().ReadEeprom1
         : name == "WriteEeprom1" ? f.form().WriteEeprom1
         : name == "BitBtn1"      ? f.form().BitBtn1
                                  : f.form().VerifuProgramEeprom1;
}

// The byte path connects for its write and again for its verify, then leaves once more.
struct BytePathCase {
  const char* name;
  bool blocks;                      // whether the programmer offers block support
  bool button;                      // BitBtn1 rather than the menu item
  std::vector<std::string> before;  // what the command sends before the byte path
};
void PrintTo(const BytePathCase& c, std::ostream* os) {
  *os << c.name;
}

class EepromBytePath : public ::testing::TestWithParam<BytePathCase> {};

TEST_P(EepromBytePath, ThreeBytesAreWrittenAndVerifiedAtAddressesZeroToThree) {
  const BytePathCase& c = GetParam();
  FormFixture f(Path(c.blocks));
  const std::vector<std::uint8_t> image{0x11, 0x22, 0x33};
  LoadEeprom(f, image);
  (c.button ? f.form().BitBtn1 : f.form().cbEEwr).Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  EXPECT_EQ(f.model.ReceivedCommands(), Concat({c.before,
                                                kHandshake,
                                                PerByte(3, 'D', image),
                                                {"L"},
                                                kHandshake,
                                                PerByte(3, 'd', {}),
                                                {"L"},
                                                {"L"}}));
  EXPECT_EQ(f.model.Chip().Eeprom()[2], 0x33);
  EXPECT_EQ(f.form().TForm3.Caption(), "Verify Eeprom");
  EXPECT_EQ(f.form().Gauge1.Percent(), 100);
  ExpectEndedCleanly(f);
}

// The menu item takes the byte path whatever the programmer offers; BitBtn1 takes it after a
// handshake of its own finds no block support.
INSTANTIATE_TEST_SUITE_P(
    Commands, EepromBytePath,
    ::testing::Values(BytePathCase{"MenuItemWithBlockSupport", true, false, {}},
                      BytePathCase{"BitBtn1WithoutBlockSupport", false, true, kHandshake}),
    [](const auto& info) { return std::string(info.param.name); });

// The blocks are acknowledged on receipt; reading them back is the only proof they took.
TEST(EepromWrite, BlockPathSendsTwoBlocksForTwoHundredBytesPaddedWithFFThenVerifies) {
  FormFixture f(Path(true));
  const auto image = Pattern(200);
  LoadEeprom(f, image);
  f.form().BitBtn1.Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  std::string second(image.begin() + 128, image.end());
  second.append(56, '\xFF');
  const std::vector<std::string> commands = f.CommandsAfterHandshake();
  ASSERT_GT(commands.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 5),
            (std::vector<std::string>{
                Bytes({'A', 0x00, 0x00}),
                Bytes({'B', 0x00, 0x80, 'E'}) + std::string(image.begin(), image.begin() + 128),
                Bytes({'A', 0x00, 0x80}), Bytes({'B', 0x00, 0x80, 'E'}) + second, "L"}));
  EXPECT_EQ(std::vector<std::string>(commands.begin() + 5, commands.end()),
            Concat({kHandshake, PerByte(255, 'd', {}), {"L"}, {"L"}}));
  ExpectEepromHolds(f, f.form1->EepromImage, 256);
  EXPECT_EQ(f.form().TForm3.Caption(), "Verify Eeprom");
  EXPECT_EQ(f.form().Gauge1.Percent(), 100);
  ExpectEndedCleanly(f);
}

// An avr-objcopy .eep places its data at its addresses; below them the EEPROM is written 0xFF.
TEST(EepromWrite, EepFileDataLandsAtItsAddressesOnBothPaths) {
  for (const bool blocks : {true, false}) {
    FormFixture f(Path(blocks));
    f.model.Chip().Eeprom()[3] = 0x00;
    LoadEeprom(f, {0xDE, 0xAD, 0xBE, 0xEF}, 0x0010);
    f.form().BitBtn1.Trigger();
    EXPECT_TRUE(f.dialogs.messages.empty()) << blocks;
    const auto eeprom = f.model.Chip().Eeprom();
    EXPECT_EQ(eeprom[3], 0xFF) << blocks;
    EXPECT_EQ(eeprom[0x10], 0xDE) << blocks;
    EXPECT_EQ(eeprom[0x13], 0xEF) << blocks;
  }
}

struct SizeCase {
  std::string name;
  std::string action;  // "WriteEeprom1", "BitBtn1" or "VerifuProgramEeprom1"
  bool blocks;
  std::size_t bytes;         // 0: nothing loaded
  std::string refusal = {};  // the message; empty when accepted
  std::string reason = {};   // the refusal's detail
};
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

class EepromSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(EepromSizeTest, ImageSizeLimits) {
  const SizeCase& c = GetParam();
  FormFixture f(Path(c.blocks));
  if (c.bytes > 0) LoadEeprom(f, Pattern(c.bytes));
  EepromAction(f, c.action).Trigger();
  if (c.refusal.empty()) {
    EXPECT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
    EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
    ExpectEepromHolds(f, f.form1->EepromImage);
    ExpectNoAddressPast(f, 0x1FF);
    ExpectEndedCleanly(f);
  } else {
    EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{c.refusal});
    EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kFile);
    EXPECT_EQ(f.form1->LastOutcome().detail, c.reason);
    EXPECT_EQ(f.port->OpenAttempts(), 0);
  }
}

const std::string kHexRefusal = "Bufer Empty Open \"hex.\" File";
const std::string kEepRefusal = "Bufer Empty Open \"eep.\" File";
const std::string kEmpty = "the EEPROM image is empty: open an EEPROM file first";

INSTANTIATE_TEST_SUITE_P(
    Sizes, EepromSizeTest,
    ::testing::Values(SizeCase{"WriteEmpty", "WriteEeprom1", false, 0, kHexRefusal, kEmpty},
                      SizeCase{"WriteOneByte", "WriteEeprom1", false, 1},
                      SizeCase{"WriteFullEeprom", "WriteEeprom1", false, 512},
                      SizeCase{"WriteTooLarge", "WriteEeprom1", false, 513, kHexRefusal,
                               "data at 0x0200..0x0200 lies past the 512-byte EEPROM"},
                      SizeCase{"BitBtn1Empty", "BitBtn1", true, 0, kEepRefusal, kEmpty},
                      SizeCase{"BitBtn1FullEepromInBlocks", "BitBtn1", true, 512},
                      SizeCase{"BitBtn1ExactBlocks", "BitBtn1", true, 384},
                      SizeCase{"BitBtn1FullEepromInBytes", "BitBtn1", false, 512},
                      SizeCase{"BitBtn1TooLarge", "BitBtn1", true, 600, kEepRefusal,
                               "data at 0x0200..0x020F lies past the 512-byte EEPROM"},
                      SizeCase{"VerifyEmptyMeansErased", "VerifuProgramEeprom1", true, 0},
                      SizeCase{"VerifyTooLarge", "VerifuProgramEeprom1", true, 600, kHexRefusal,
                               "data at 0x0200..0x020F lies past the 512-byte EEPROM"}),
    [](const auto& info) { return info.param.name; });

// A byte that does not take its value: the message names it, and the command fails.
struct MismatchCase {
  std::string name;
  std::string action;
  bool blocks;
};
void PrintTo(const MismatchCase& c, std::ostream* os) {
  *os << c.name;
}

class EepromMismatchTest : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(EepromMismatchTest, TheFirstDifferenceIsShownAndTheCommandFails) {
  sim::SimOptions options = Path(GetParam().blocks);
  options.stuck_eeprom_cell = sim::StuckCell{0x005, 0x00};
  FormFixture f(options);
  LoadEeprom(f, {0x10, 0x11, 0x12, 0x13, 0x14, 0xA5, 0x16});
  const std::string& action = GetParam().action;
  if (action == "VerifuProgramEeprom1") {
    std::copy_n(f.form1->EepromImage.Data.begin(), 7, f.model.Chip().Eeprom().begin());
  }
  EepromAction(f, action).Trigger();
  EXPECT_EQ(f.dialogs.messages, (std::vector<std::string>{"Writen Adress:  0005:A5\rRead : 00",
                                                          "Avr Zovi Verify Flash Error"}));
  EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kMismatch);
  EXPECT_EQ(f.form1->LastOutcome().address, 0x005u);
  EXPECT_FALSE(f.model.ProgrammingMode());
  ExpectEndedCleanly(f);
}

INSTANTIATE_TEST_SUITE_P(Commands, EepromMismatchTest,
                         ::testing::Values(MismatchCase{"WriteEeprom1", "WriteEeprom1", true},
                                           MismatchCase{"BitBtn1Bytes", "BitBtn1", false},
                                           MismatchCase{"Verify", "VerifuProgramEeprom1", true}),
                         [](const auto& info) { return info.param.name; });

TEST(EepromVerify, ComparesTheWholeEepromWithFFPastTheImage) {
  FormFixture f;
  const std::vector<std::uint8_t> image{0x01, 0x02, 0x03};
  LoadEeprom(f, image);
  std::copy(image.begin(), image.end(), f.model.Chip().Eeprom().begin());
  f.form().VerifuProgramEeprom1.Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  // Its own handshake, the verify's, and no "L" of its own at the end.
  EXPECT_EQ(f.model.ReceivedCommands(),
            Concat({kHandshake, kHandshake, PerByte(511, 'd', {}), {"L"}}));
  ExpectEndedCleanly(f);

  f.model.Chip().Eeprom()[0x100] = 0x00;
  f.form().VerifuProgramEeprom1.Trigger();
  EXPECT_EQ(f.dialogs.messages, (std::vector<std::string>{"Writen Adress:  0100:FF\rRead : 00",
                                                          "Avr Zovi Verify Flash Error"}));
  EXPECT_EQ(f.form1->LastOutcome().address, 0x100u);
}

TEST(EepromVerify, SilentProgrammerIsReportedAtBothHandshakesAndThePortCloses) {
  sim::SimOptions options;
  options.silent_after_bytes = 0;
  FormFixture f(options);
  f.form().VerifuProgramEeprom1.Trigger();
  EXPECT_EQ(f.dialogs.messages,
            (std::vector<std::string>{"ZELMAR ISP Programmer:\rDo Not Response !!", "error",
                                      "ZELMAR ISP Programmer:\rDo Not Response !!",
                                      "Avr Zovi Verify Flash Error"}));
  EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kProgrammer);
  ExpectEndedCleanly(f);
}

// Until now a port that did not open went on unnoticed; every command stops there instead.
TEST(EepromCommands, APortThatDoesNotOpenStopsEveryCommand) {
  for (const char* name : {"ReadEeprom1", "WriteEeprom1", "BitBtn1", "VerifuProgramEeprom1"}) {
    FormFixture f;
    LoadEeprom(f, Pattern(10));
    f.port->FailOpensWith(ENOENT);
    EepromAction(f, name).Trigger();
    EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Port not Opened"}) << name;
    EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kPortNotOpened) << name;
    EXPECT_TRUE(f.model.ReceivedBytes().empty()) << name;
  }
}

// A programmer that does not acknowledge leaving programming mode used to keep the port open.
TEST(EepromCommands, EveryCommandEndsWithThePortClosed) {
  for (const bool blocks : {true, false}) {
    for (const char* name : {"ReadEeprom1", "WriteEeprom1", "BitBtn1", "VerifuProgramEeprom1"}) {
      sim::SimOptions options = Path(blocks);
      options.unanswered_commands = "L";
      FormFixture f(options);
      LoadEeprom(f, Pattern(10));
      EepromAction(f, name).Trigger();
      SCOPED_TRACE(std::string(name) + (blocks ? " blocks" : " bytes"));
      ExpectEndedCleanly(f);
    }
  }
}

// The verify follows a failed write, as it always did; the command fails with the write.
TEST(EepromWrite, UnacknowledgedByteFailsTheWriteAndTheVerifyStillRuns) {
  FormFixture f(Unanswered("D"));  // executed, never acknowledged
  LoadEeprom(f, {0x42, 0x43});
  f.form().WriteEeprom1.Trigger();
  EXPECT_EQ(f.dialogs.messages, (std::vector<std::string>{"Avr Zovi Flash Write Error",
                                                          "Writen Adress:  0001:43\rRead : FF",
                                                          "Avr Zovi Verify Flash Error"}));
  const Outcome& outcome = f.form1->LastOutcome();
  EXPECT_EQ(outcome.kind, OutcomeKind::kProgrammer);
  EXPECT_EQ(outcome.address, 0u);
  EXPECT_EQ(outcome.step, "eeprom write");
  EXPECT_EQ(outcome.detail,
            "the programmer did not answer, or answered wrongly; nothing was written");
  ExpectEndedCleanly(f);
}

TEST(EepromWrite, UnacknowledgedBlockFailsTheWrite) {
  FormFixture f(Unanswered("B"));
  LoadEeprom(f, Pattern(300));
  f.form().BitBtn1.Trigger();
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Avr Zovi Flash Write Error"});
  EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kProgrammer);
  EXPECT_EQ(f.form1->LastOutcome().address, 0u);
  for (const auto& command : f.CommandsAfterHandshake()) EXPECT_NE(command, "d");
  ExpectEndedCleanly(f);
}

// A block is acknowledged only once the chip has programmed it: over a second for 128 bytes.
TEST(EepromWrite, BlockPathWaitsForTheChipToProgramEachBlock) {
  sim::SimOptions options;
  options.line_pacing = true;
  options.programming_delays = true;
  FormFixture f(options);
  LoadEeprom(f, Pattern(512));
  f.form().BitBtn1.Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
  ExpectEepromHolds(f, f.form1->EepromImage);
}

TEST(EepromWrite, AStopRequestEndsTheBytePathWithoutAVerifyAndSaysWhatIsWritten) {
  sim::SimOptions options = Path(false);
  options.line_pacing = true;
  options.programming_delays = true;
  FormFixture f(options);
  const auto image = Pattern(512);
  LoadEeprom(f, image);
  // Without block support each handshake waits out its "b"; the writing starts after a second.
  f.loop.PostAfter(std::chrono::milliseconds(2000), [&] { f.form1->link().RequestStop(); });
  f.form().BitBtn1.Trigger();
  const Outcome& outcome = f.form1->LastOutcome();
  ASSERT_EQ(outcome.kind, OutcomeKind::kInterrupted);
  const std::string held = "the EEPROM is written up to ";
  ASSERT_EQ(outcome.detail.rfind(held, 0), 0u) << outcome.detail;
  const auto last = std::stoul(outcome.detail.substr(held.size()), nullptr, 16);
  EXPECT_GT(last, 0u);
  EXPECT_LT(last, 511u);
  const auto eeprom = f.model.Chip().Eeprom();
  for (std::size_t i = 0; i <= last; ++i) ASSERT_EQ(eeprom[i], image[i]) << i;
  for (std::size_t i = last + 1; i < 512; ++i) ASSERT_EQ(eeprom[i], 0xFF) << i;
  for (const auto& command : f.model.ReceivedCommands()) EXPECT_NE(command, "d");
  EXPECT_FALSE(f.model.ProgrammingMode());
  ExpectEndedCleanly(f);
}

}  // namespace
}  // namespace orovorirur
