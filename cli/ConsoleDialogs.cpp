#include "cli/ConsoleDialogs.h"

#include <utility>

namespace orovorirur::cli {

namespace {

const char* AnswerWord(Answer answer) {
  return answer == Answer::kYes ? "Yes" : answer == Answer::kNo ? "No" : "Abort/Retry/Ignore";
}

}  // namespace

void ConsoleDialogs::QueueAnswer(Buttons buttons, Answer answer) {
  if (!IsYesNo(buttons)) {
    Fault("an answer was queued for a verify difference, which is always answered Abort");
    return;
  }
  queue_.push_back({Kind::kQuestion, {}, answer});
}

void ConsoleDialogs::ShowMessage(const std::string& text) {
  console_.Message(text);
}

Answer ConsoleDialogs::Ask(const std::string& text, Buttons buttons) {
  // A verify difference is never answered from the queue.
  if (!IsYesNo(buttons) || queue_.empty()) {
    // A person asked sees the question even in a quiet run.
    if (answerer_.WillPrompt(buttons)) {
      console_.Err(text);
    } else {
      console_.Message(text);
    }
    return answerer_.Decide(buttons, console_);
  }
  console_.Message(text);
  const std::optional<Queued> queued = Take(Kind::kQuestion, "the question \"" + text + "\"");
  const Answer answer = queued ? queued->answer : Answer::kNo;
  Answerer::Show(buttons, answer, console_);
  return answer;
}

std::optional<ChosenFile> ConsoleDialogs::OpenFile(const std::string&, int filterIndex,
                                                   const std::string&) {
  if (queue_.empty()) return std::nullopt;
  std::optional<Queued> queued = Take(Kind::kOpenFile, "an open dialog");
  if (!queued) return std::nullopt;
  return ChosenFile{std::move(queued->path), filterIndex};
}

std::optional<ChosenFile> ConsoleDialogs::SaveFile(const std::string&, int) {
  if (queue_.empty()) return std::nullopt;
  std::optional<Queued> queued = Take(Kind::kSaveFile, "a save dialog");
  if (!queued) return std::nullopt;
  // No filter entry was chosen: the name is used as it stands.
  return ChosenFile{std::move(queued->path), 0};
}

void ConsoleDialogs::ShowError(const std::string& text) {
  console_.Message(text);
}

void ConsoleDialogs::ReportUnused() {
  for (const Queued& queued : queue_) Fault(Describe(queued) + " was not taken by any dialog");
  queue_.clear();
}

std::optional<ConsoleDialogs::Queued> ConsoleDialogs::Take(Kind kind, const std::string& dialog) {
  if (queue_.front().kind != kind) {
    // Left in place: the dialog it was meant for may still come, or it is reported at the end.
    Fault(dialog + " found " + Describe(queue_.front()) + "; it was cancelled or answered No");
    return std::nullopt;
  }
  Queued head = std::move(queue_.front());
  queue_.pop_front();
  return head;
}

void ConsoleDialogs::Fault(const std::string& what) {
  faults_.push_back(what);
  console_.Err(kDialogFault + what);
}

std::string ConsoleDialogs::Describe(const Queued& queued) {
  switch (queued.kind) {
    case Kind::kOpenFile:
      return "the file \"" + queued.path + "\" offered to an open dialog";
    case Kind::kSaveFile:
      return "the file \"" + queued.path + "\" offered to a save dialog";
    case Kind::kQuestion:
      return std::string("the answer ") + AnswerWord(queued.answer) + " queued for a question";
  }
  return "an answer";
}

}  // namespace orovorirur::cli
