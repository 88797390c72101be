#include "cli/ConsoleDialogs.h"

#include <utility>

namespace orovorirur::cli {

void ConsoleDialogs::ShowMessage(const std::string& text) {
  console_.Err(text);
}

Answer ConsoleDialogs::Ask(const std::string& text, Buttons buttons) {
  console_.Err(text);
  if (!queued_answers_.empty() && queued_answers_.front().buttons == buttons) {
    const Answer answer = queued_answers_.front().answer;
    queued_answers_.pop_front();
    Answerer::Show(buttons, answer, console_);
    return answer;
  }
  return answerer_.Decide(buttons, console_);
}

std::optional<ChosenFile> ConsoleDialogs::OpenFile(const std::string&, int filterIndex,
                                                   const std::string&) {
  if (open_files_.empty()) return std::nullopt;
  std::string path = std::move(open_files_.front());
  open_files_.pop_front();
  return ChosenFile{std::move(path), filterIndex};
}

std::optional<ChosenFile> ConsoleDialogs::SaveFile(const std::string&, int) {
  auto path = std::exchange(save_file_, std::nullopt);
  if (!path) return std::nullopt;
  return ChosenFile{std::move(*path), 0};
}

void ConsoleDialogs::ShowError(const std::string& text) {
  console_.Err(text);
}

}  // namespace orovorirur::cli
