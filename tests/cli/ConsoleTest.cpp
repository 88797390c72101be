// The console side of the dialogs: texts word for word with carriage returns as line breaks,
// questions answered by policy or by the user, and the progress bar only on a terminal.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/ConsoleDialogs.h"
#include "cli/ConsoleStreams.h"
#include "cli/ProgressBar.h"

namespace orovorirur::cli {
namespace {

TEST(ConsoleDialogs, PrintsTextsAsShownWithLineBreaks) {
  Streams s;
  ConsoleDialogs dialogs(s.console, Answerer(false, nullptr));
  dialogs.ShowMessage("ZELMAR ISP Programmer:\rDo Not Response !!");
  dialogs.ShowError("Cannot open file \"x\". Gone\r\n");
  EXPECT_EQ(s.err.str(),
            "ZELMAR ISP Programmer:\nDo Not Response !!\nCannot open file \"x\". Gone\n\n");
  EXPECT_EQ(s.out.str(), "");
}

TEST(ConsoleDialogs, FileDialogsReturnTheOfferedFileOnce) {
  Streams s;
  ConsoleDialogs dialogs(s.console, Answerer(false, nullptr));
  dialogs.OfferOpenFile("in.hex");
  dialogs.OfferSaveFile("out.bin");
  EXPECT_EQ(dialogs.OpenFile("", 2, ""), (ChosenFile{"in.hex", 2}));
  EXPECT_EQ(dialogs.SaveFile("", 1), (ChosenFile{"out.bin", 0}));
  EXPECT_EQ(dialogs.SaveFile("", 1), std::nullopt);
  EXPECT_EQ(dialogs.OpenFile("", 1, ""), std::nullopt);
  dialogs.ReportUnused();
  EXPECT_TRUE(dialogs.Faults().empty());
  EXPECT_EQ(s.err.str(), "");
}

struct AnswerCase {
  const char* name;
  bool assume_yes;
  std::optional<std::string> typed;  // what the user types; nullopt: no terminal
  Buttons buttons;
  Answer answer;
  std::string err;
};
void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

class Answers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, FollowThePolicy) {
  const AnswerCase& c = GetParam();
  Streams s;
  std::istringstream typed(c.typed.value_or(""));
  ConsoleDialogs dialogs(s.console, Answerer(c.assume_yes, c.typed ? &typed : nullptr));
  EXPECT_EQ(dialogs.Ask("Question ?", c.buttons), c.answer);
  EXPECT_EQ(s.err.str(), "Question ?\n" + c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Answers,
    ::testing::Values(
        AnswerCase{"NoByDefault", false, std::nullopt, Buttons::kYesNo, Answer::kNo,
                   "[Yes/No] No\n"},
        AnswerCase{"YesWhenAssumed", true, std::nullopt, Buttons::kYesNo, Answer::kYes,
                   "[Yes/No] Yes\n"},
        AnswerCase{"MismatchAbortsDespiteYes", true, std::nullopt, Buttons::kAbortRetry,
                   Answer::kAbort, "[Abort/Retry] Abort\n"},
        AnswerCase{"MismatchAbortsWithoutAsking", false, "r\n", Buttons::kAbortRetryIgnore,
                   Answer::kAbort, "[Abort/Retry/Ignore] Abort\n"},
        AnswerCase{"TypedYesWord", false, "YES\n", Buttons::kYesNo, Answer::kYes,
                   "[Yes/No] (y/N) "},
        AnswerCase{"TypedY", false, "y\n", Buttons::kYesNo, Answer::kYes, "[Yes/No] (y/N) "},
        AnswerCase{"TypedNothing", false, "\n", Buttons::kYesNo, Answer::kNo, "[Yes/No] (y/N) "},
        AnswerCase{"EndOfInput", false, "", Buttons::kYesNo, Answer::kNo, "[Yes/No] (y/N) \n"}));

TEST(ConsoleDialogs, AQuietRunShowsOnlyTheQuestionsAPersonAnswers) {
  std::ostringstream out, err;
  Console console(out, err, false, false, /*quiet=*/true);
  std::istringstream typed("y\n");
  ConsoleDialogs asking(console, Answerer(false, &typed));
  asking.ShowMessage("Write All ok!");
  EXPECT_EQ(asking.Ask("Are You Sure Erasing ?", Buttons::kYesNo), Answer::kYes);
  EXPECT_EQ(err.str(), "Are You Sure Erasing ?\n[Yes/No] (y/N) ");
  ConsoleDialogs policy(console, Answerer(true, nullptr));
  EXPECT_EQ(policy.Ask("Are You Sure Erasing ?", Buttons::kYesNo), Answer::kYes);
  EXPECT_EQ(err.str(), "Are You Sure Erasing ?\n[Yes/No] (y/N) ");
}

// The progress window shown, advanced and closed, as a transfer does.
void Transfer(Window& window, Gauge& gauge) {
  window.SetCaption("Read Falsh");
  gauge.SetMaxValue(4);
  window.Show();
  gauge.SetProgress(2);
  window.Close();
}

TEST(ProgressBar, RedrawsOneLineOnATerminalInTheCommandLinesWordsAndEndsIt) {
  Streams s(/*errIsTerminal=*/true);
  Window window("TForm3", "");
  Gauge gauge("Gauge1");
  ProgressBar bar(window, gauge, s.console);
  Transfer(window, gauge);
  EXPECT_EQ(s.err.str(),
            "\rreading flash [........................................]   0%\x1b[K"
            "\rreading flash [####################....................]  50%\x1b[K\n");
}

// A write that goes on to its verify in the same window: the write's line stays at 100 %, the
// verify gets a line of its own.
TEST(ProgressBar, EachStageKeepsItsOwnLine) {
  Streams s(/*errIsTerminal=*/true);
  Window window("TForm3", "");
  Gauge gauge("Gauge1");
  ProgressBar bar(window, gauge, s.console);
  window.SetCaption("Write Falsh");
  gauge.SetMaxValue(2);
  window.Show();
  gauge.SetProgress(2);
  window.SetCaption("Verify Falsh");
  gauge.SetProgress(0);
  window.Close();
  const std::string err = s.err.str();
  EXPECT_NE(err.find("writing flash [########################################] 100%\x1b[K\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("\rverifying flash [........................................]   0%\x1b[K\n"),
            std::string::npos)
      << err;
}

TEST(ProgressBar, CaptionsAreToldInTheCommandLinesWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"Read Falsh", "reading flash"},
      {"Write Falsh", "writing flash"},
      {"Verify Falsh", "verifying flash"},
      {"Read Eeprom", "reading EEPROM"},
      {"Write Eeprom", "writing EEPROM"},
      {"Verify Eeprom", "verifying EEPROM"},
      {"Read: 24C02 Eeprom", "reading the 24C02"},
      {"Write:24C16 Eeprom", "writing the 24C16"},
      {"Verifu Eeprom:24C04", "verifying the 24C04"},
      {"Something else", "Something else"},
      {"Read:  Eeprom", "Read:  Eeprom"},
  };
  for (const auto& [caption, words] : cases) EXPECT_EQ(ProgressBar::Words(caption), words);
}

TEST(ProgressBar, StaysSilentWhenStderrIsNoTerminal) {
  Streams s(/*errIsTerminal=*/false);
  Window window("TForm3", "");
  Gauge gauge("Gauge1");
  ProgressBar bar(window, gauge, s.console);
  Transfer(window, gauge);
  EXPECT_EQ(s.err.str(), "");
}

TEST(ProgressBar, LineEndsBeforeAMessage) {
  Streams s(/*errIsTerminal=*/true);
  s.console.DrawProgress("verifying flash");
  s.console.Err("Avr Zovi Flash Verify Error");
  EXPECT_EQ(s.err.str(), "\rverifying flash\x1b[K\nAvr Zovi Flash Verify Error\n");
}

}  // namespace
}  // namespace orovorirur::cli
