#pragma once
// How the program's questions are answered without a dialog box. Yes/No confirmations: Yes with
// --yes, else No, or the user's answer when asked to prompt. A verify mismatch (Abort/Retry
// buttons) is always answered Abort, so a mismatch always fails the command.

#include <istream>

#include "cli/Console.h"
#include "ui/Dialogs.h"

namespace orovorirur::cli {

class Answerer {
 public:
  // `terminal`: where the user types answers; null unless prompting was asked for and stdin is
  // a terminal, so a script is never left waiting.
  Answerer(bool assumeYes, std::istream* terminal) : assume_yes_(assumeYes), terminal_(terminal) {}

  // Shows the buttons and the answer (or prompts for it) on the console's stderr.
  Answer Decide(Buttons buttons, Console& console) const;
  // Whether Decide asks the user (who must then see the question, quiet or not).
  bool WillPrompt(Buttons buttons) const {
    return IsYesNo(buttons) && !assume_yes_ && terminal_ != nullptr;
  }
  // Shows the buttons and an answer decided elsewhere: "[Yes/No] Yes".
  static void Show(Buttons buttons, Answer answer, Console& console);

 private:
  Answer Prompt(Console& console) const;

  bool assume_yes_;
  std::istream* terminal_;
};

}  // namespace orovorirur::cli
