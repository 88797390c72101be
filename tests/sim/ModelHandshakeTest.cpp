#include <gtest/gtest.h>

#include <string>

#include "protocol/Commands.h"
#include "sim/model/ProgrammerModel.h"

namespace orovorirur::sim {
namespace {

using isp::Bytes;

struct Exchange {
  std::string sent;
  std::string reply;
};

class HandshakeReplies : public ::testing::TestWithParam<Exchange> {};

TEST_P(HandshakeReplies, AnswerAsTheProgramAndOtherClientsExpect) {
  ProgrammerModel model;
  EXPECT_EQ(model.Exchange(GetParam().sent), GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(Commands, HandshakeReplies,
                         ::testing::Values(Exchange{"S", "AVR ISP"}, Exchange{"a", "\r"},
                                           Exchange{"b", Bytes({0x59, 0x00, 0x80})},
                                           Exchange{"V", "U2"}, Exchange{"P", "\r"},
                                           Exchange{"s", Bytes({0x07, 0x93, 0x1E})},
                                           Exchange{"L", "\r"}, Exchange{"v", "10"},
                                           Exchange{"p", "S"}, Exchange{"t", Bytes({0x76, 0x00})},
                                           Exchange{"x\x01", "\r"}, Exchange{"y\x01", "\r"},
                                           Exchange{"e", "\r"}, Exchange{"Z", "?"},
                                           Exchange{Bytes({0x1B}), "?"}, Exchange{"gXXQ", "?"}));

TEST(ModelHandshake, TheProgramsTAndAPairGetsOneAcknowledgeWhetherSentTogetherOrApart) {
  ProgrammerModel together;
  EXPECT_EQ(together.Exchange("TA"), "\r");

  ProgrammerModel apart;
  EXPECT_EQ(apart.Exchange("T"), "");
  EXPECT_EQ(apart.Exchange("A"), "\r");
  EXPECT_EQ(apart.Exchange("P"), "\r");  // in step again afterwards
  EXPECT_EQ(apart.ReceivedCommands(), (std::vector<std::string>{"TA", "P"}));
}

TEST(ModelHandshake, TheProgramsWholeConnectSequenceInOneStream) {
  ProgrammerModel model;
  EXPECT_EQ(model.Exchange("SabVTAPs"),
            "AVR ISP\r" + Bytes({0x59, 0x00, 0x80}) + "U2\r\r" + Bytes({0x07, 0x93, 0x1E}));
  EXPECT_TRUE(model.ProgrammingMode());
  EXPECT_EQ(model.Exchange("L"), "\r");
  EXPECT_FALSE(model.ProgrammingMode());
}

TEST(ModelHandshake, CommandsSplitAnywhereGiveTheSameRepliesAsWhole) {
  const std::string stream = "SA" + Bytes({0x00, 0x10}) + "R" + "g" + Bytes({0x00, 0x04}) + "E" +
                             ".\x38" + Bytes({0x00, 0x02, 0x00}) + "W";
  ProgrammerModel whole;
  const std::string expected = whole.Exchange(stream);
  ProgrammerModel bytewise;
  std::string got;
  for (const char byte : stream) got += bytewise.Exchange(std::string(1, byte));
  EXPECT_EQ(got, expected);
  EXPECT_EQ(bytewise.ReceivedBytes(), stream);
  EXPECT_EQ(bytewise.ReceivedCommands(), whole.ReceivedCommands());
  EXPECT_EQ(whole.ReceivedCommands().size(), 6u);
}

TEST(ModelHandshake, AbandoningAHalfReceivedCommandPutsTheParserBackInStep) {
  ProgrammerModel model;
  EXPECT_EQ(model.Exchange(Bytes({'A', 0x01})), "");
  EXPECT_TRUE(model.MidCommand());
  model.AbandonPartialCommand();
  EXPECT_FALSE(model.MidCommand());
  EXPECT_EQ(model.Exchange("S"), "AVR ISP");
}

TEST(ModelHandshake, ScopeSamplesFollowADeterministicSine) {
  ProgrammerModel model;
  std::string samples;
  for (std::size_t i = 0; i < 2 * ScopeWave::kPeriod; ++i) samples += model.Exchange("W");
  ASSERT_EQ(samples.size(), 2 * ScopeWave::kPeriod);
  EXPECT_EQ(static_cast<std::uint8_t>(samples[0]), 128);
  EXPECT_EQ(static_cast<std::uint8_t>(samples[ScopeWave::kPeriod / 4]), 228);
  EXPECT_EQ(static_cast<std::uint8_t>(samples[3 * ScopeWave::kPeriod / 4]), 28);
  EXPECT_EQ(samples.substr(0, ScopeWave::kPeriod), samples.substr(ScopeWave::kPeriod));
}

}  // namespace
}  // namespace orovorirur::sim
