// Opening the port, the identification handshake and the device panel, against the simulated
// programmer.
#include <gtest/gtest.h>

#include <cerrno>

#include "support/FormFixture.h"

namespace orovorirur {
namespace {

using namespace std::chrono_literals;
using testing::FormFixture;
using testing::kHandshakeBytes;
using testing::kHandshakeLog;

constexpr const char* kSilent = "ZELMAR ISP Programmer:\rDo Not Response !!";

sim::SimOptions Unanswered(std::string letters) {
  sim::SimOptions options;
  options.unanswered_commands = std::move(letters);
  return options;
}

TEST(Connection, OpenPortSettlesTenTicksAndShowsThePort) {
  FormFixture f;
  ASSERT_TRUE(f.form1->connection().OpenPort());
  EXPECT_EQ(f.form().StatusBar.Text(), "Port /dev/ttyUSB0 Open");
  EXPECT_FALSE(f.form().cbPort.Enabled());
  EXPECT_EQ(f.form1->link().TickCount, 10);
  EXPECT_EQ(f.loop.Elapsed(), 100ms);
  EXPECT_FALSE(f.form1->link().Timer1().Enabled());
  f.form1->connection().ClosePort();
  EXPECT_TRUE(f.form().cbPort.Enabled());
  EXPECT_EQ(f.form().StatusBar.Text(), "");
  EXPECT_FALSE(f.port->Connected());
}

TEST(Connection, EmptyPortNameFailsQuietly) {
  FormFixture f;
  f.form().cbPort.SetItemIndex(-1);
  f.form().StatusBar.SetText("before");
  EXPECT_FALSE(f.form1->connection().OpenPort());
  EXPECT_EQ(f.form().StatusBar.Text(), "before");
  EXPECT_EQ(f.port->OpenCount(), 0);
}

TEST(Connection, HandshakeLogsEachStepAndFillsTheDevicePanel) {
  FormFixture f;
  f.form().lbReadData.Add("from before");
  ASSERT_TRUE(f.form1->connection().OpenPort());
  EXPECT_TRUE(f.form1->connection().ConnectProgrammer());
  EXPECT_EQ(f.Log(), kHandshakeLog);
  EXPECT_EQ(f.TakeSent(), kHandshakeBytes);
  EXPECT_EQ(f.form().Avrisp.Text(), "AVR ISP");
  EXPECT_EQ(f.form().Swver.Text(), "U.2");
  EXPECT_TRUE(f.form1->connection().BlockFlag);
  EXPECT_TRUE(f.model.ProgrammingMode());
  EXPECT_FALSE(f.form1->link().Timer1().Enabled());
  EXPECT_TRUE(f.dialogs.messages.empty());
}

struct BlockFlagCase {
  std::string name;
  sim::SimOptions options;
};

class BlockFlagTest : public ::testing::TestWithParam<BlockFlagCase> {};

TEST_P(BlockFlagTest, AnythingButTheExactAnswerMeansNoBlocksAndTheHandshakeGoesOn) {
  FormFixture f(GetParam().options);
  ASSERT_TRUE(f.form1->connection().OpenPort());
  f.form1->connection().BlockFlag = true;
  EXPECT_TRUE(f.form1->connection().ConnectProgrammer());
  EXPECT_FALSE(f.form1->connection().BlockFlag);
  EXPECT_EQ(f.Log(), kHandshakeLog);
}

sim::SimOptions NoBlocks() {
  sim::SimOptions options;
  options.block_support = false;
  return options;
}
INSTANTIATE_TEST_SUITE_P(Answers, BlockFlagTest,
                         ::testing::Values(BlockFlagCase{"AnsweredN", NoBlocks()},
                                           BlockFlagCase{"Silent", Unanswered("b")}),
                         [](const auto& info) { return info.param.name; });

struct FailureCase {
  std::string name;
  sim::SimOptions options;
  std::vector<std::string> log;  // before the bracket's own "L"
  std::string avrisp;
};

class HandshakeFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HandshakeFailureTest, BeepsShowsTheMessageLeavesTwiceAndClosesThePort) {
  const auto& c = GetParam();
  FormFixture f(c.options);
  f.form().Avrisp.SetText("old");
  f.dialogs.answers = {Answer::kYes};
  f.form().EraseChip1.Trigger();  // any command: the bracket is the same
  EXPECT_EQ(f.dialogs.beeps, 1);
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{kSilent});
  // "L" once from the handshake, once from the command's bracket; the programmer acknowledges.
  std::vector<std::string> log = c.log;
  log.push_back("Live_ok");
  log.push_back("Live_ok");
  EXPECT_EQ(f.Log(), log);
  const std::string sent = f.TakeSent();
  EXPECT_EQ(sent.substr(sent.size() - 2), "LL");
  EXPECT_EQ(sent.find('e'), std::string::npos) << "nothing after a failed handshake";
  EXPECT_FALSE(f.port->Connected());
  EXPECT_TRUE(f.form().cbPort.Enabled());
  EXPECT_EQ(f.form().Avrisp.Text(), c.avrisp);
}

sim::SimOptions Version(std::string version) {
  sim::SimOptions options;
  options.version = std::move(version);
  return options;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HandshakeFailureTest,
    ::testing::Values(FailureCase{"Identify", Unanswered("S"), {}, "old"},
                      FailureCase{"Acknowledge", Unanswered("a"), {"Avr isp_ok"}, "AVR ISP"},
                      FailureCase{"VersionU3", Version("U3"), {"Avr isp_ok", "Ack_ok"}, "AVR ISP"},
                      FailureCase{"SelectDevice",
                                  Unanswered("T"),
                                  {"Avr isp_ok", "Ack_ok", "U2_ok", "T_ok"},
                                  "AVR ISP"},
                      FailureCase{"EnterProgramming",
                                  Unanswered("P"),
                                  {"Avr isp_ok", "Ack_ok", "U2_ok", "T_ok", "A_ok"},
                                  "AVR ISP"}),
    [](const auto& info) { return info.param.name; });

TEST(Connection, SilentProgrammerLeavesNoLogButTheMessage) {
  sim::SimOptions options;
  options.silent_after_bytes = 0;
  FormFixture f(options);
  f.dialogs.answers = {Answer::kYes};
  f.form().EraseChip1.Trigger();
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{kSilent});
  EXPECT_TRUE(f.Log().empty());
  EXPECT_FALSE(f.port->Connected());
}

TEST(Connection, SignatureAndCalibrationFillTheDevicePanel) {
  FormFixture f;
  ASSERT_TRUE(f.form1->connection().OpenPort());
  ASSERT_TRUE(f.form1->connection().ConnectProgrammer());
  f.form1->connection().ReadSignature();
  f.form1->connection().ReadCalibrationByte();
  EXPECT_EQ(f.form().Signature.Text(), " 07 93 1E");
  EXPECT_EQ(f.form().Calibration.Text(), "0xA7");
  auto expected = kHandshakeLog;
  expected.insert(expected.end(), {"Signature_ok", "Calibr_ok", "$A7"});
  EXPECT_EQ(f.Log(), expected);
  EXPECT_EQ(f.form1->link().TickCount, 31);
  EXPECT_TRUE(f.form1->link().ReceivedHex.empty());
  EXPECT_TRUE(f.dialogs.messages.empty());
}

TEST(Connection, SignatureFailureSaysSoAndLeavesProgrammingMode) {
  FormFixture f(Unanswered("s"));
  ASSERT_TRUE(f.form1->connection().OpenPort());
  ASSERT_TRUE(f.form1->connection().ConnectProgrammer());
  f.TakeSent();
  f.form().Signature.SetText("kept");
  f.form1->connection().ReadSignature();
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Avr Isp Error"});
  EXPECT_EQ(f.TakeSent(), "sL");
  EXPECT_EQ(f.form().Signature.Text(), "kept");
}

TEST(Connection, CalibrationWithoutItsAcknowledgeTimesOutAfterThirtyTicks) {
  FormFixture f(Unanswered("."));
  ASSERT_TRUE(f.form1->connection().OpenPort());
  ASSERT_TRUE(f.form1->connection().ConnectProgrammer());
  f.form().Calibration.SetText("kept");
  const auto before = f.loop.Elapsed();
  f.form1->connection().ReadCalibrationByte();
  EXPECT_EQ(f.loop.Elapsed() - before, 300ms);
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Calibration Byte Error "});
  EXPECT_EQ(f.form().Calibration.Text(), "kept");
}

struct OpenFailureCase {
  std::string name;
  int error;
  std::string hint;  // part of the reason shown
};

class OpenFailureTest : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(OpenFailureTest, MessageStaysExactAndTheReasonGoesToStatusBarAndLog) {
  FormFixture f;
  f.port->FailOpensWith(GetParam().error);
  f.dialogs.answers = {Answer::kYes};
  f.form().EraseChip1.Trigger();
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{"Port not Opened"});
  EXPECT_NE(f.form().StatusBar.Text().find(GetParam().hint), std::string::npos)
      << f.form().StatusBar.Text();
  ASSERT_EQ(f.Log().size(), 1u);
  EXPECT_NE(f.Log()[0].find(GetParam().hint), std::string::npos) << f.Log()[0];
  EXPECT_TRUE(f.form().cbPort.Enabled());
  EXPECT_TRUE(f.model.ReceivedBytes().empty());
}

#ifdef _WIN32
// GetLastError() values: the file is not found, access is denied (another program has it).
INSTANTIATE_TEST_SUITE_P(Reasons, OpenFailureTest,
                         ::testing::Values(OpenFailureCase{"Missing", 2, "no such port"},
                                           OpenFailureCase{"Busy", 5, "another program"}),
                         [](const auto& info) { return info.param.name; });
#else
INSTANTIATE_TEST_SUITE_P(Reasons, OpenFailureTest,
                         ::testing::Values(OpenFailureCase{"Missing", ENOENT, "No such file"},
                                           OpenFailureCase{"Busy", EBUSY, "another program"},
                                           OpenFailureCase{"Denied", EACCES, "ermission denied"}),
                         [](const auto& info) { return info.param.name; });
#endif

TEST(Connection, TwoCommandsInARowEachOpenAndCloseThePort) {
  FormFixture f;
  f.dialogs.answers = {Answer::kYes, Answer::kYes};
  f.form().EraseChip1.Trigger();
  f.form().cbErase.Trigger();
  EXPECT_EQ(f.port->OpenCount(), 2);
  EXPECT_EQ(f.port->CloseCount(), 2);
  EXPECT_FALSE(f.port->Connected());
  // "Port ... Open" only while the port is; then the command's summary.
  EXPECT_EQ(f.form().StatusBar.Text(), "erased the chip in 0.1 s");
}

}  // namespace
}  // namespace orovorirur

namespace orovorirur {
namespace {

TEST(Connection, ADeviceThatGoesAwayIsNamedWhenThePortCloses) {
  sim::SimOptions options;
  options.hang_up_after_bytes = 3;  // during the handshake
  testing::FormFixture f(options);
  f.dialogs.answers = {Answer::kYes};
  f.form().EraseChip1.Trigger();
  EXPECT_EQ(f.dialogs.messages,
            std::vector<std::string>{"ZELMAR ISP Programmer:\rDo Not Response !!"});
  ASSERT_FALSE(f.Log().empty());
  EXPECT_EQ(f.Log().back(), "Port /dev/ttyUSB0: the device went away (unplugged?)");
  EXPECT_FALSE(f.port->Connected());
}

}  // namespace
}  // namespace orovorirur
