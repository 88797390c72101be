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

TEST_P(EepromBytePath, ThreeBytesAreWrittenAndVerifiedAtAddressesZeroToTwo) {
  const BytePathCase& c = GetParam();
  FormFixture f(Path(c.blocks));
  const std::vector<std::uint8_t> image{0x11, 0x22, 0x33};
  LoadEeprom(f, image);
  (c.button ? f.form().BitBtn1 : f.form().cbEEwr).Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  EXPECT_EQ(f.model.ReceivedCommands(), Concat({c.before,
                                                kHandshake,
                                                PerByte(2, 'D', image),
                                                {"L"},
                                                kHandshake,
                                                PerByte(2, 'd', {}),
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

// A block goes only where the file gives all of its 128 bytes; the rest of a block the file
// gives only some of goes byte by byte. The blocks are acknowledged on receipt: reading them
// back is the only proof they took.
TEST(EepromWrite, BlockPathSendsAWholeBlockAndTheBytesOfAPartOneThenVerifies) {
  FormFixture f(Path(true));
  const auto image = Pattern(200);
  LoadEeprom(f, image);
  f.form().BitBtn1.Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  std::vector<std::string> expected{
      Bytes({'A', 0x00, 0x00}),
      Bytes({'B', 0x00, 0x80, 'E'}) + std::string(image.begin(), image.begin() + 128)};
  for (unsigned a = 128; a < 200; ++a) {
    expected.push_back(Bytes({'A', 0x00, static_cast<std::uint8_t>(a)}));
    expected.push_back(Bytes({'D', image[a]}));
  }
  expected.push_back("L");
  EXPECT_EQ(f.CommandsAfterHandshake(),
            Concat({expected, kHandshake, PerByte(199, 'd', {}), {"L"}, {"L"}}));
  ExpectEepromHolds(f, f.form1->EepromImage, 200);
  EXPECT_EQ(f.model.Chip().Eeprom()[200], 0xFF);
  EXPECT_EQ(f.form().TForm3.Caption(), "Verify Eeprom");
  EXPECT_EQ(f.form().Gauge1.Percent(), 100);
  ExpectEndedCleanly(f);
}

// An EEPROM keeps calibration values and serial numbers beside a program's data: a write
// changes exactly the addresses its file gives bytes for, on both paths, and the verify after it
// and "Verify Program Eeprom" compare exactly those.
struct SparseCase {
  const char* name;
  std::vector<testing::HexPiece> pieces;
  std::vector<unsigned> blocks;  // the block addresses the block path sends whole
};
void PrintTo(const SparseCase& c, std::ostream* os) {
  *os << c.name;
}

class EepromSparseFile : public ::testing::TestWithParam<std::tuple<SparseCase, bool>> {};

TEST_P(EepromSparseFile, OnlyTheFilesAddressesChangeAndAreCompared) {
  const auto& [c, blocks] = GetParam();
  FormFixture f(Path(blocks));
  // An EEPROM full of other data.
  auto eeprom = f.model.Chip().Eeprom();
  for (std::size_t a = 0; a < 512; ++a) eeprom[a] = static_cast<std::uint8_t>(a ^ 0x5A);
  const std::vector<std::uint8_t> before(eeprom.begin(), eeprom.end());
  ASSERT_TRUE(f.form1->EepromImage.LoadFromText(testing::IntelHexPieces(c.pieces)));
  std::vector<std::uint8_t> expected = before;
  std::vector<int> held;
  for (const auto& piece : c.pieces) {
    for (std::size_t i = 0; i < piece.bytes.size(); ++i) {
      expected[piece.address + i] = piece.bytes[i];
      held.push_back(static_cast<int>(piece.address + i));
    }
  }

  f.form().BitBtn1.Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded()) << f.form1->LastOutcome().detail;
  EXPECT_EQ(std::vector<std::uint8_t>(eeprom.begin(), eeprom.end()), expected);
  std::vector<unsigned> sent_blocks;
  std::vector<int> addressed;
  for (const auto& command : f.model.ReceivedCommands()) {
    if (command[0] == 'B') sent_blocks.push_back(static_cast<unsigned>(addressed.back()));
    if (command.size() == 3 && command[0] == 'A') {
      addressed.push_back((static_cast<std::uint8_t>(command[1]) << 8) |
                          static_cast<std::uint8_t>(command[2]));
    }
  }
  EXPECT_EQ(sent_blocks, blocks ? c.blocks : std::vector<unsigned>{});
  ExpectEndedCleanly(f);

  // The verify of the same file agrees with the write, and reads nothing else.
  const std::size_t commands_before = f.model.ReceivedCommands().size();
  f.form().VerifuProgramEeprom1.Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded()) << f.form1->LastOutcome().detail;
  std::vector<int> read;
  const auto& commands = f.model.ReceivedCommands();
  for (std::size_t i = commands_before; i + 1 < commands.size(); ++i) {
    if (commands[i].size() == 3 && commands[i][0] == 'A' && commands[i + 1] == "d") {
      read.push_back((static_cast<std::uint8_t>(commands[i][1]) << 8) |
                     static_cast<std::uint8_t>(commands[i][2]));
    }
  }
  EXPECT_EQ(read, held);
}

INSTANTIATE_TEST_SUITE_P(
    Files, EepromSparseFile,
    ::testing::Combine(::testing::Values(SparseCase{"OneByteAt0x10", {{0x10, {0xC3}}}, {}},
                                         SparseCase{"TwoPiecesFarApart",
                                                    {{0x000, {0x01, 0x02, 0x03, 0x04}},
                                                     {0x100, {0x05, 0x06, 0x07, 0x08}}},
                                                    {}},
                                         SparseCase{
                                             "AWholeBlockAndTheLastByte",
                                             {{0x080, testing::Pattern(128)}, {0x1FF, {0x99}}},
                                             {0x080}}),
                       ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "Blocks" : "Bytes");
    });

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
                      SizeCase{"VerifyEmpty", "VerifuProgramEeprom1", true, 0, kHexRefusal, kEmpty},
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

TEST(EepromVerify, ComparesTheFilesAddressesAndNothingElse) {
  FormFixture f;
  const std::vector<std::uint8_t> image{0x01, 0x02, 0x03};
  LoadEeprom(f, image);
  std::copy(image.begin(), image.end(), f.model.Chip().Eeprom().begin());
  // Past the file the EEPROM holds other data, which is no difference.
  f.model.Chip().Eeprom()[0x100] = 0x00;
  f.form().VerifuProgramEeprom1.Trigger();
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_TRUE(f.form1->LastOutcome().Succeeded());
  // Its own handshake, the verify's, and no "L" of its own at the end.
  EXPECT_EQ(f.model.ReceivedCommands(),
            Concat({kHandshake, kHandshake, PerByte(2, 'd', {}), {"L"}}));
  ExpectEndedCleanly(f);

  f.model.Chip().Eeprom()[0x001] = 0x00;
  f.form().VerifuProgramEeprom1.Trigger();
  EXPECT_EQ(f.dialogs.messages, (std::vector<std::string>{"Writen Adress:  0001:02\rRead : 00",
                                                          "Avr Zovi Verify Flash Error"}));
  EXPECT_EQ(f.form1->LastOutcome().address, 0x001u);
}

TEST(EepromVerify, SilentProgrammerIsReportedAtBothHandshakesAndThePortCloses) {
  sim::SimOptions options;
  options.silent_after_bytes = 0;
  FormFixture f(options);
  LoadEeprom(f, {0x01});
  f.form().VerifuProgramEeprom1.Trigger();
  EXPECT_EQ(f.dialogs.messages,
            (std::vector<std::string>{"ZELMAR ISP Programmer:\rDo Not Response !!", "error",
                                      "ZELMAR ISP Programmer:\rDo Not Response !!",
                                      "Avr Zovi Verify Flash Error"}));
  EXPECT_EQ(f.form1->LastOutcome().kind, OutcomeKind::kProgrammer);
  ExpectEndedCleanly(f);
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
  const std::string held = " of the file's 512 EEPROM bytes are written, up to ";
  const std::size_t at = outcome.detail.find(held);
  ASSERT_NE(at, std::string::npos) << outcome.detail;
  const auto last = std::stoul(outcome.detail.substr(at + held.size()), nullptr, 16);
  EXPECT_EQ(std::stoul(outcome.detail), last + 1);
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
