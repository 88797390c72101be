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

// A dialog that finds another kind of answer first is cancelled or answered No, and the fault
// is reported; the answer stays for the dialog it was meant for.
TEST(ConsoleDialogsQueue, ADialogFindingAnotherKindOfAnswerIsAFault) {
  Streams s;
  ConsoleDialogs dialogs(s.console, Answerer(true, nullptr));
  dialogs.QueueAnswer(Buttons::kYesNo, Answer::kYes);
  dialogs.OfferOpenFile("program.hex");
  EXPECT_EQ(dialogs.OpenFile("", 1, ""), std::nullopt);
  ASSERT_EQ(dialogs.Faults().size(), 1u);
  EXPECT_EQ(dialogs.Faults()[0],
            "an open dialog found the answer Yes queued for a question; it was cancelled or "
            "answered No");
  EXPECT_EQ(dialogs.Ask("Program Fuse Bits ?", Buttons::kYesNo), Answer::kYes);
  EXPECT_EQ(dialogs.OpenFile("", 1, ""), (ChosenFile{"program.hex", 1}));
  dialogs.OfferSaveFile("flash.bin");
  // --yes would say Yes; the save answer at the head makes it a fault, answered No.
  EXPECT_EQ(dialogs.Ask("Are You Sure Erasing ?", Buttons::kYesNo), Answer::kNo);
  EXPECT_EQ(dialogs.Faults().size(), 2u);
  EXPECT_NE(s.err.str().find(std::string(kDialogFault) +
                             "the question \"Are You Sure Erasing ?\" "
                             "found the file \"flash.bin\" offered to a save dialog"),
            std::string::npos)
      << s.err.str();
}

TEST(ConsoleDialogsQueue, AnswersNoDialogTookAreReportedAtTheEnd) {
  Streams s;
  ConsoleDialogs dialogs(s.console, Answerer(false, nullptr));
  dialogs.OfferOpenFile("program.eep");
  dialogs.QueueAnswer(Buttons::kYesNo, Answer::kNo);
  dialogs.QueueAnswer(Buttons::kAbortRetry, Answer::kRetry);  // never answered from the queue
  dialogs.ReportUnused();
  EXPECT_EQ(dialogs.Faults(),
            (std::vector<std::string>{
                "an answer was queued for a verify difference, which is always answered Abort",
                "the file \"program.eep\" offered to an open dialog was not taken by any dialog",
                "the answer No queued for a question was not taken by any dialog"}));
  dialogs.ReportUnused();
  EXPECT_EQ(dialogs.Faults().size(), 3u);
}

}  // namespace
}  // namespace orovorirur::cli
