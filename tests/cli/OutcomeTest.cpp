// What the core shows decides the exit status: every known text to its cause, anything unknown
// to a failure, never to success.
#include <gtest/gtest.h>

#include <algorithm>

#include "chipops/ChipContext.h"
#include "cli/Outcome.h"
#include "protocol/Connection.h"

namespace orovorirur::cli {
namespace {

using Kind = Shown::Kind;

struct OutcomeCase {
  Shown shown;
  ExitCode code;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) {
  std::string text = c.shown.text;
  std::replace(text.begin(), text.end(), '\r', ' ');
  *os << '"' << text << "\" -> " << static_cast<int>(c.code);
}

class OutcomeOf : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeOf, OneShownThing) {
  EXPECT_EQ(Classify(GetParam().shown), GetParam().code) << GetParam().shown.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, OutcomeOf,
    ::testing::Values(
        OutcomeCase{{Kind::kMessage, "Port not Opened"}, ExitCode::kPort},
        OutcomeCase{{Kind::kMessage, "ZELMAR ISP Programmer:\rDo Not Response !!"},
                    ExitCode::kProgrammer},
        OutcomeCase{{Kind::kMessage, "Avr Isp Error"}, ExitCode::kProgrammer},
        OutcomeCase{{Kind::kMessage, "Calibration Byte Error "}, ExitCode::kProgrammer},
        OutcomeCase{{Kind::kMessage, "Avr Zovi Flash Read Error"}, ExitCode::kProgrammer},
        OutcomeCase{{Kind::kMessage, "Avr Zovi Flash Erase Error"}, ExitCode::kProgrammer},
        OutcomeCase{{Kind::kMessage, "Avr Zovi Flash Write Error"}, ExitCode::kProgrammer},
        OutcomeCase{{Kind::kMessage, "Avr Zovi Flash Verify Error"}, ExitCode::kVerify},
        OutcomeCase{{Kind::kMessage, "Avr Zovi Verify Flash Error"}, ExitCode::kVerify},
        OutcomeCase{{Kind::kMessage, "Bufer Empty Open \"hex.\" File"}, ExitCode::kFile},
        OutcomeCase{{Kind::kMessage, "Some new message"}, ExitCode::kFailure},
        OutcomeCase{{Kind::kError, "Cannot open file \"a.hex\". No such file"}, ExitCode::kFile},
        OutcomeCase{{Kind::kError, "Cannot create file \"a.bin\". Permission denied"},
                    ExitCode::kFile},
        OutcomeCase{{Kind::kError, "std::bad_alloc"}, ExitCode::kFailure},
        OutcomeCase{{Kind::kQuestion, "Are You Sure Erasing ?", Buttons::kYesNo, Answer::kYes},
                    ExitCode::kOk},
        OutcomeCase{{Kind::kQuestion, "Are You Sure Erasing ?", Buttons::kYesNo, Answer::kNo},
                    ExitCode::kRefused},
        OutcomeCase{{Kind::kQuestion, "Writen Adress: ", Buttons::kAbortRetry, Answer::kRetry},
                    ExitCode::kVerify},
        OutcomeCase{
            {Kind::kQuestion, "Writen Adress: ", Buttons::kAbortRetryIgnore, Answer::kIgnore},
            ExitCode::kVerify}));

TEST(Outcome, IsTheFirstFailureShownAndSuccessOnlyWhenNothingFailed) {
  const Shown yes{Kind::kQuestion, "Are You Sure Erasing ?", Buttons::kYesNo, Answer::kYes};
  const Shown mismatch{Kind::kQuestion, "Writen Adress: ", Buttons::kAbortRetry, Answer::kAbort};
  const Shown verify_error{Kind::kMessage, "Avr Zovi Flash Verify Error"};
  const Shown port{Kind::kMessage, "Port not Opened"};
  EXPECT_EQ(Classify(std::vector<Shown>{}), ExitCode::kOk);
  EXPECT_EQ(Classify(std::vector<Shown>{yes}), ExitCode::kOk);
  EXPECT_EQ(Classify(std::vector<Shown>{yes, port, verify_error}), ExitCode::kPort);
  EXPECT_EQ(Classify(std::vector<Shown>{mismatch, verify_error}), ExitCode::kVerify);
}

}  // namespace
}  // namespace orovorirur::cli
