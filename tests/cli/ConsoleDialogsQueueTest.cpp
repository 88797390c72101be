// Answers decided before a sequence runs: files for its open dialogs in order, and an answer for
// one kind of question that other questions do not take.
#include <gtest/gtest.h>

#include "cli/ConsoleDialogs.h"
#include "cli/ConsoleStreams.h"

namespace orovorirur::cli {
namespace {

TEST(ConsoleDialogsQueue, OpenDialogsTakeTheOfferedFilesInOrderThenAreCancelled) {
  Streams s;
  ConsoleDialogs dialogs(s.console, Answerer(false, nullptr));
  dialogs.OfferOpenFile("program.hex");
  dialogs.OfferOpenFile("program.eep");
  EXPECT_EQ(dialogs.OpenFile("", 1, ""), (ChosenFile{"program.hex", 1}));
  EXPECT_EQ(dialogs.OpenFile("", 2, ""), (ChosenFile{"program.eep", 2}));
  EXPECT_EQ(dialogs.OpenFile("", 2, ""), std::nullopt);
}

// A verify difference before it is answered Abort as always; the Yes waits for its question,
// and once used the policy (here --yes) answers again.
TEST(ConsoleDialogsQueue, AQueuedAnswerGoesToTheNextQuestionWithItsButtonsOnly) {
  Streams s;
  ConsoleDialogs dialogs(s.console, Answerer(true, nullptr));
  dialogs.QueueAnswer(Buttons::kYesNo, Answer::kNo);
  EXPECT_EQ(dialogs.Ask("Writen Adress:  0010:0C\rRead : 00", Buttons::kAbortRetryIgnore),
            Answer::kAbort);
  EXPECT_EQ(dialogs.Ask("Program Fuse Bits ?", Buttons::kYesNo), Answer::kNo);
  EXPECT_EQ(dialogs.Ask("Are You Sure Erasing ?", Buttons::kYesNo), Answer::kYes);
  EXPECT_EQ(s.err.str(),
            "Writen Adress:  0010:0C\nRead : 00\n[Abort/Retry/Ignore] Abort\n"
            "Program Fuse Bits ?\n[Yes/No] No\n"
            "Are You Sure Erasing ?\n[Yes/No] Yes\n");
}

}  // namespace
}  // namespace orovorirur::cli
