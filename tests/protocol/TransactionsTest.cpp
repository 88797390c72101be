// Part of the command transactions' contract: matching rules, limits, what a time-out leaves.
#include "protocol/Transactions.h"

#include <gtest/gtest.h>

#include "eventloop/VirtualTimeEventLoop.h"
#include "support/ScriptedTransport.h"

namespace orovorirur {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedTransport;

class TransactionsTest : public ::testing::Test {
 protected:
  TransactionsTest() : port(loop), link(loop, port, log) {
    port.OnReadPacket = [this](const void* p, std::int32_t n, std::uint32_t e) {
      link.PortReadPacket(p, n, e);
    };
    port.SetPortName("/dev/test");
    port.SetReaderActive(true);
  }
  // Answers every write with these chunks.
  void AnswerWith(std::vector<std::string> chunks, int delayTicks = 0) {
    port.OnWrite = [this, chunks, delayTicks](const std::string&) {
      port.Reply(chunks, delayTicks);
    };
  }

  VirtualTimeEventLoop loop;
  ScriptedTransport port;
  ListBox log;
  CommandLink link;
};

TEST_F(TransactionsTest, ReplySplitOverPacketsMatchesOnceComplete) {
  AnswerWith({"\x59", std::string("\x00\x80", 2)});
  EXPECT_TRUE(link.SendAndMatchHex("b", " 59 00 80"));
  EXPECT_EQ(link.TickCount, 51);
  EXPECT_FALSE(link.Timer1().Enabled());
  EXPECT_EQ(link.ReceivedText, std::string("\x59\x00\x80", 3));
}

TEST_F(TransactionsTest, SurplusBytesFailAnExactMatchAfterTheFullLimit) {
  AnswerWith({"\r\r"});
  EXPECT_FALSE(link.SendAndMatchHex("a", " 0D"));
  EXPECT_EQ(link.TickCount, 50);
  EXPECT_EQ(loop.Elapsed(), 500ms);
  EXPECT_FALSE(link.Timer1().Enabled());
  EXPECT_EQ(link.ReceivedHex, " 0D 0D");
}

TEST_F(TransactionsTest, TextMatchIsWholeAndCaseSensitive) {
  AnswerWith({"avr isp"});
  EXPECT_FALSE(link.SendAndMatchText("S", "AVR ISP"));
  AnswerWith({"AVR", " ISP"});
  EXPECT_TRUE(link.SendAndMatchText("S", "AVR ISP"));
}

TEST_F(TransactionsTest, EmptyCommandSendsNothingAndWaitsForTheText) {
  port.Reply({"U2"}, 3);
  EXPECT_TRUE(link.SendAndMatchText("", "U2"));
  EXPECT_TRUE(port.writes.empty());
}

TEST_F(TransactionsTest, ZeroByteIsKeptInBothAccumulators) {
  AnswerWith({std::string("\x00", 1)});
  EXPECT_TRUE(link.SendAndCollect("R", 3));
  EXPECT_EQ(link.ReceivedText, std::string(1, '\0'));
  EXPECT_EQ(link.ReceivedHex, " 00");
}

struct PrefixCase {
  std::string name;
  std::string reply;
  bool matches;
  std::string logged;  // the line a time-out adds
};

class MatchHexPrefixTest : public TransactionsTest,
                           public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(MatchHexPrefixTest, LooksOnlyAtTheFirstByteAndLogsWhatCameOnTimeOut) {
  const auto& c = GetParam();
  if (!c.reply.empty()) port.Reply({c.reply});
  EXPECT_EQ(link.MatchHexPrefix(" 0D"), c.matches);
  if (c.matches) {
    EXPECT_EQ(log.Count(), 0);
    EXPECT_EQ(link.TickCount, 51);
  } else {
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log[0], c.logged);
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, MatchHexPrefixTest,
                         ::testing::Values(PrefixCase{"AckFirst", "\rA", true, ""},
                                           PrefixCase{"AckSecond", "A\r", false, " 41 0D"},
                                           PrefixCase{"Silence", "", false, ""}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TransactionsTest, CollectWithMinimumZeroReturnsBeforeAnyPump) {
  AnswerWith({"\r"});
  const long pumps = loop.PumpCount();
  EXPECT_TRUE(link.SendAndCollect("T", 0));
  EXPECT_EQ(loop.PumpCount(), pumps);
  EXPECT_EQ(port.AllWritten(), "T");
  // The late reply is emptied by the next primitive, which then matches its own reply.
  port.OnWrite = nullptr;
  port.Reply({"\r"}, 1);
  EXPECT_TRUE(link.SendAndMatchHex("A", " 0D"));
  EXPECT_EQ(link.ReceivedHex, " 0D");
}

TEST_F(TransactionsTest, CollectTimeOutLeavesTheTimerRunning) {
  AnswerWith({"\x0C"});
  EXPECT_FALSE(link.SendAndCollect("R", 6));
  EXPECT_EQ(link.TickCount, 50);
  EXPECT_TRUE(link.Timer1().Enabled());
}

TEST_F(TransactionsTest, TakeReturnsThePieceAskedFor) {
  AnswerWith({"\r<"});
  std::string result = "stale";
  link.SendAndTake("I", 1, 6, 6, result);
  EXPECT_EQ(result, " 0D 3C");
  EXPECT_EQ(link.TickCount, 40);
  link.SendAndTake("I", 4, 30, 6, result);
  EXPECT_EQ(result, " 3C");
}

TEST_F(TransactionsTest, TakeWithTooShortAReplyGivesEmptyAfterThirtyTicks) {
  AnswerWith({"\r"});
  std::string result = "stale";
  link.SendAndTake("I", 1, 6, 6, result);
  EXPECT_EQ(result, "");
  EXPECT_EQ(link.TickCount, 30);
  EXPECT_EQ(loop.Elapsed(), 300ms);
  EXPECT_FALSE(link.Timer1().Enabled());
}

// A reply of exactly the length asked for is taken; one byte more means the replies came out of
// step (a byte belonging to another command), so what was collected is not to be trusted.
struct ExactCase {
  const char* name;
  std::vector<std::string> reply;
  bool taken;
  bool out_of_step;
};

TEST_F(TransactionsTest, CollectExactlyTakesOnlyAReplyOfItsLength) {
  for (const ExactCase& c :
       {ExactCase{"Exact", {"\x12\x34"}, true, false},
        ExactCase{"OneSurplusByte", {"\x12\x34\x56"}, false, true},
        ExactCase{"SurplusInALaterChunkComesAfterTheCheck", {"\x12\x34", "\x56"}, true, false},
        ExactCase{"Short", {"\x12"}, false, false}}) {
    AnswerWith(c.reply);
    link.ResetOutOfStep();
    EXPECT_EQ(link.SendAndCollectExactly("R", 6), c.taken) << c.name;
    EXPECT_EQ(link.OutOfStep(), c.out_of_step) << c.name;
    link.ClearReceived();
    loop.PostAfter(1ms, [] {});  // lets a chunk still on its way arrive before the next case
    loop.ProcessEvents();
  }
}

TEST_F(TransactionsTest, LeaveProgrammingModeLogsOnlyOnSuccess) {
  EXPECT_FALSE(link.LeaveProgrammingMode());
  EXPECT_EQ(log.Count(), 0);
  AnswerWith({"\r"});
  EXPECT_TRUE(link.LeaveProgrammingMode());
  EXPECT_EQ(port.writes.back(), "L");
  ASSERT_EQ(log.Count(), 1);
  EXPECT_EQ(log[0], "Live_ok");
}

TEST_F(TransactionsTest, ReplyArrivingJustInsideTheLimitMatches) {
  AnswerWith({"\r"}, 49);
  EXPECT_TRUE(link.SendAndMatchHex("e", " 0D"));
  AnswerWith({"\r"}, 51);
  EXPECT_FALSE(link.SendAndMatchHex("e", " 0D"));
}

TEST_F(TransactionsTest, TickCountWrapsAt256) {
  link.TickCount = 255;
  link.Timer1Timer();
  EXPECT_EQ(link.TickCount, 0);
}

TEST_F(TransactionsTest, BytesArriveOnlyAtPumpPoints) {
  // Bytes queued before the primitive clears its accumulators are not lost: they are applied
  // at the first pump, after the clear.
  port.Reply({"\r"});
  EXPECT_TRUE(link.MatchHexPrefix(" 0D"));
}

}  // namespace
}  // namespace orovorirur
