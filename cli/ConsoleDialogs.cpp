#include "cli/ConsoleDialogs.h"

#include <utility>

namespace orovorirur::cli {

void ConsoleDialogs::ShowMessage(const std::string& text) {
  console_.Err(text);
  shown_.push_back({Shown::Kind::kMessage, text});
}

Answer ConsoleDialogs::Ask(const std::string& text, Buttons buttons) {
  console_.Err(text);
  const Answer answer = answerer_.Decide(buttons, console_);
  shown_.push_back({Shown::Kind::kQuestion, text, buttons, answer});
  return answer;
}

std::optional<std::string> ConsoleDialogs::OpenFile(const std::string&, int) {
  return std::exchange(open_file_, std::nullopt);
}

std::optional<std::string> ConsoleDialogs::SaveFile(const std::string&, int) {
  return std::exchange(save_file_, std::nullopt);
}

void ConsoleDialogs::ShowError(const std::string& text) {
  console_.Err(text);
  shown_.push_back({Shown::Kind::kError, text});
}

}  // namespace orovorirur::cli
