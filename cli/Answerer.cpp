#include "cli/Answerer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace orovorirur::cli {

namespace {

const char* ButtonsText(Buttons buttons) {
  switch (buttons) {
    case Buttons::kYesNo:
    case Buttons::kYesNoDefaultNo:
      return "[Yes/No]";
    case Buttons::kAbortRetry:
      return "[Abort/Retry]";
    case Buttons::kAbortRetryIgnore:
      return "[Abort/Retry/Ignore]";
  }
  return "";
}

const char* AnswerText(Answer answer) {
  switch (answer) {
    case Answer::kYes:
      return "Yes";
    case Answer::kNo:
      return "No";
    case Answer::kAbort:
      return "Abort";
    case Answer::kRetry:
      return "Retry";
    case Answer::kIgnore:
      return "Ignore";
  }
  return "";
}

}  // namespace

Answer Answerer::Decide(Buttons buttons, Console& console) const {
  if (WillPrompt(buttons)) return Prompt(console);
  const Answer answer = !IsYesNo(buttons) ? Answer::kAbort
                        : assume_yes_     ? Answer::kYes
                                          : Answer::kNo;
  Show(buttons, answer, console);
  return answer;
}

void Answerer::Show(Buttons buttons, Answer answer, Console& console) {
  console.Message(std::string(ButtonsText(buttons)) + " " + AnswerText(answer));
}

Answer Answerer::Prompt(Console& console) const {
  console.Prompt(std::string(ButtonsText(Buttons::kYesNo)) + " (y/N) ");
  std::string reply;
  if (!std::getline(*terminal_, reply)) {
    console.Err("");  // end of input: the prompt line still needs its line break
    return Answer::kNo;
  }
  std::transform(reply.begin(), reply.end(), reply.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return reply == "y" || reply == "yes" ? Answer::kYes : Answer::kNo;
}

}  // namespace orovorirur::cli
